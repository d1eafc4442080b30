#include "ui/transcript/web_message_cell.h"

#include "base/console.h"
#include "base/text.h"
#include "content/page_bounds.h"
#include "platform/platform.h"
#include "ui/kit/layout_tables.h"
#include "ui/web/web_view_manager.h"

#include <QJsonObject>
#include <QWebEnginePage>

namespace kivra {

namespace {

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

/// Whether a row's page may call the handler: on a tap always; without one, a page of the history never, and any
/// other once for each handler, so that a page that posts in a loop, or each time its row is shown, sends once.
bool mayAct(PageActions &actions, const QString &handler, bool isTapped)
{
    if (isTapped)
        return true;
    if (actions.isHistory || actions.handlers.contains(handler)) {
        if (!std::exchange(actions.isToldOnce, true))
            console::log(
                u"A page called \"%1\" again, or from the history, without a tap; it is not heard."_qs.arg(handler));
        return false;
    }
    actions.handlers.insert(handler);
    return true;
}

}  // namespace

void serveWebMessages(WebView &view, const std::function<WebMessageDelegate *()> &delegate, const MayAct &mayAct)
{
    // What a page posts may be drawn in the chat, as the customer's words: it is read as the bank's texts are.
    const auto text = [](const QJsonValue &value) { return withoutHiddenCharacters(value.toString()); };
    view.addScriptMessageHandler("FAQ", [delegate, mayAct, text](const QJsonValue &body, bool isTapped) {
        const QJsonObject object = body.toObject();
        const std::optional<qint64> id = wholeNumber(object.value("id"));
        if (!id || !object.value("text").isString() || !mayAct("FAQ", isTapped))
            return;
        const QString question = text(object.value("text"));
        console::log(QString::number(*id));
        console::log(question);
        if (WebMessageDelegate *target = delegate())
            target->onClickFAQ(question, *id);
    });
    view.addScriptMessageHandler("Msg", [delegate, mayAct, text](const QJsonValue &body, bool isTapped) {
        if (!body.isString() || !mayAct("Msg", isTapped))
            return;  // Not written either: a page may post thousands, and of any type.
        console::log(body.toString());
        if (WebMessageDelegate *target = delegate())
            target->onClickSendMsgToChat(text(body));
    });
    view.addScriptMessageHandler("PXW", [delegate, mayAct, text](const QJsonValue &body, bool isTapped) {
        if (!body.isString() || !mayAct("PXW", isTapped))
            return;  // Not written either: a page may post thousands, and of any type.
        console::log(body.toString());
        if (WebMessageDelegate *target = delegate())
            target->onClickGoToPXW(text(body));
    });
    view.addScriptMessageHandler("SendMsg", [delegate, mayAct, text](const QJsonValue &body, bool isTapped) {
        if (WebMessageDelegate *target = delegate(); target && body.isString() && mayAct("SendMsg", isTapped))
            target->onClickSendMsg(text(body));
    });
    view.addScriptMessageHandler("Act", [delegate, mayAct, text](const QJsonValue &body, bool isTapped) {
        const QJsonObject object = body.toObject();
        const std::optional<qint64> id = wholeNumber(object.value("id"));
        if (!id || !object.value("text").isString() || !mayAct("Act", isTapped))
            return;
        if (WebMessageDelegate *target = delegate())
            target->onClickSendMsgToAct(QString::number(*id), text(object.value("text")));
    });
    view.addScriptMessageHandler("AA", [mayAct, text](const QJsonValue &body, bool isTapped) {
        if (!body.isString() || !mayAct("AA", isTapped))
            return;
        constexpr auto action = "app.pxw.kv.banner.start.click";
        platform().analytics->trackAction(action, {{action, "1"}, {"app.pxw.kv.process", text(body)}});
    });
}

void openOutside(const QUrl &url)
{
    platform().opener->open(url);
}

WebMessageCell::WebMessageCell(QWidget *parent) : BaseChatViewCell(parent) {}

WebMessageCell::~WebMessageCell()
{
    BaseChatViewCell::prepareForReuse();
    giveBackWebView();
}

bool WebMessageCell::isShowingPage() const
{
    return m_webView && m_webView->isVisible();
}

void WebMessageCell::prepareForReuse()
{
    BaseChatViewCell::prepareForReuse();
    if (m_webView && !m_webView->page()->isVisible())
        m_webView->page()->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

void WebMessageCell::giveBackWebView()
{
    if (!m_webView)
        return;
    QObject::disconnect(m_linkConnection);
    QObject::disconnect(m_loadConnection);
    m_webView->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    WebViewManager::recycle(std::exchange(m_webView, nullptr));
    m_loadedPage.clear();
    m_pageActions.reset();
}

void WebMessageCell::makeWebView()
{
    m_webView = WebViewManager::getWebView(WebMessageLayout::width(), WebViewManager::handlerNames);
    m_webView->setParent(containerView());
    serveWebMessages(
        *m_webView, [this]() -> WebMessageDelegate * { return m_webDelegate ? m_webDelegate() : nullptr; },
        [this](const QString &handler, bool isTapped) {
            return m_pageActions && mayAct(*m_pageActions, handler, isTapped);
        });
    m_webView->page()->setBackgroundColor(Qt::transparent);
    m_linkConnection = QObject::connect(m_webView, &WebView::linkActivated, m_webView, &openOutside);
    // Shown only once the new page is in, so that it never flashes the page of another row.
    m_loadConnection = QObject::connect(m_webView, &QWebEngineView::loadFinished, m_webView,
                                        [view = m_webView](bool) { view->show(); });
}

void WebMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    const auto *web = message.kind.as<kinds::Web>();
    if (!web)
        return;
    containerView()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!m_webView)
        makeWebView();
    m_pageActions = web->actions;
    m_webView->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    m_webView->setScrollEnabled(scrollsInside(web->item.size));  // A row at its bound shows the rest by scrolling.
    if (const auto *html = std::get_if<QString>(&web->item.loadType)) {
        if (*html == m_loadedPage)
            return;
        m_loadedPage = *html;
        m_webView->hide();
        m_webView->loadHtml(*html);
    } else if (const QUrl url = std::get<QUrl>(web->item.loadType); !url.isEmpty()) {
        m_loadedPage.clear();
        m_webView->hide();
        m_webView->loadAddress(url);
    }
}

void WebMessageCell::apply(const BaseMessageAttributes &attributes)
{
    if (!m_webView)
        return;
    const QMargins inset = attributes.messageAlignment.textInset;
    const QSizeF bubble = attributes.messageSize;
    m_webView->setGeometry(inset.left(), inset.top() - 2, qRound(std::abs(bubble.width() - horizontal(inset))),
                           qRound(std::abs(bubble.height() - (vertical(inset) - 5))));
}

}  // namespace kivra
