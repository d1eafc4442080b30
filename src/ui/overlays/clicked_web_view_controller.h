#pragma once

#include "ui/kit/navigation_controller.h"

#include <QUrl>

#include <optional>

namespace kivra {

class WebView;

/// A page that shows one web address over the whole of itself, for a caller that pushes or presents it.
class ClickedWebViewController : public Page {
public:
    static constexpr int topContentInset = 20;

    explicit ClickedWebViewController(QWidget *parent = nullptr);

    /// Set before the page loads; without one it stays white and empty.
    std::optional<QUrl> openURL;

    /// The page's title as it was when the page appeared.
    const QString &title() const { return m_title; }

    /// Null until the page has loaded.
    WebView *webView() const { return m_webView; }

    void viewDidLoad() override;
    void viewDidAppear() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void didFinish(bool succeeded);

    WebView *m_webView = nullptr;
    QString m_title;
};

}  // namespace kivra
