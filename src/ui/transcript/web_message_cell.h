#pragma once

#include "ui/transcript/base_chat_view_cell.h"

#include <QJsonValue>

namespace kivra {

class WebView;

/// What the pages of web rows ask of the chat. The chat screen answers.
class WebMessageDelegate {
public:
    virtual ~WebMessageDelegate() = default;

    /// An FAQ question that the page offers, with its id beside it, never inside the text.
    virtual void onClickFAQ(const QString &text, qint64 id) = 0;
    virtual void onClickSendMsgToChat(const QString &body) = 0;
    virtual void onClickGoToPXW(const QString &resetPW) = 0;
    virtual void onClickSendMsg(const QString &body) = 0;
    virtual void onClickSendMsgToAct(const QString &actId, const QString &text) = 0;
};

/// Whether a page's well-formed message may be acted on, from its handler's name and whether it answers a tap.
using MayAct = std::function<bool(const QString &handler, bool isTapped)>;

/// Serves the six names of the page script to one view, for a delegate that may be gone by the time a page posts.
void serveWebMessages(WebView &view, const std::function<WebMessageDelegate *()> &delegate, const MayAct &mayAct);

/// Hands a link that the customer followed in a page to the system, when it is exactly http or https.
void openOutside(const QUrl &url);

/// An HTML page inside the assistant's bubble, at the size that it was measured to.
class WebMessageCell : public BaseChatViewCell {
public:
    explicit WebMessageCell(QWidget *parent = nullptr);
    ~WebMessageCell() override;

    void setWebDelegate(std::function<WebMessageDelegate *()> delegate) { m_webDelegate = std::move(delegate); }

    /// Null until the cell shows a row.
    WebView *webView() const { return m_webView; }

    /// Whether the view shows the page of the present row, rather than nothing yet.
    bool isShowingPage() const;

    /// Gives the view back while the cell waits to be reused: a page that the customer no longer sees does no more
    /// work and holds no view, and the views of a transcript are those of the rows near the screen. A row that
    /// comes back gets a view again, and its page; its bubble keeps its measured size meanwhile.
    void prepareForReuse() override;

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    void makeWebView();
    void giveBackWebView();

    /// The next page of the same cell loads into it, or nothing when the page is the same. One given back waits in
    /// the engine's pool for the next cell, which spares making a view.
    WebView *m_webView = nullptr;
    QMetaObject::Connection m_linkConnection;
    QMetaObject::Connection m_loadConnection;
    QString m_loadedPage;
    std::shared_ptr<PageActions> m_pageActions;  ///< Of the row that the page belongs to.
    std::function<WebMessageDelegate *()> m_webDelegate;
};

}  // namespace kivra
