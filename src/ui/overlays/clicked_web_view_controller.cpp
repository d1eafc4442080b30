#include "ui/overlays/clicked_web_view_controller.h"

#include "base/text.h"
#include "ui/web/web_view.h"

namespace kivra {

ClickedWebViewController::ClickedWebViewController(QWidget *parent) : Page(parent)
{
    setBackgroundColor(palette::white);
}

void ClickedWebViewController::viewDidLoad()
{
    m_webView = new WebView(this);
    m_webView->setGeometry(rect());
    m_webView->show();
    connect(m_webView, &QWebEngineView::loadFinished, this, &ClickedWebViewController::didFinish);
    if (openURL)
        m_webView->loadAddress(*openURL);
}

void ClickedWebViewController::viewDidAppear()
{
    // The page's own words, drawn by the chat: read as the bank's texts are.
    m_title = m_webView ? withoutHiddenCharacters(m_webView->title()) : QString();
}

void ClickedWebViewController::resizeEvent(QResizeEvent *)
{
    if (m_webView)
        m_webView->setGeometry(rect());
}

void ClickedWebViewController::didFinish(bool succeeded)
{
    if (!succeeded)
        return;
    // The content starts a little lower, and is shown from there.
    m_webView->page()->runJavaScript(QStringLiteral("document.documentElement.style.paddingTop = '%1px';"
                                                    "window.scrollTo(0, %1);")
                                         .arg(topContentInset));
}

}  // namespace kivra
