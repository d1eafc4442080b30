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

/// Hands a link that the customer tapped in a page to the one opener, which lets out only what any road may open.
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

    /// Freezes the page while the cell waits to be reused, so that a page that the customer no longer sees does no
    /// more work.
    void prepareForReuse() override;

    /// Lets the view go, for a cell that waits among many: the next row that the cell shows gets one again, and its
    /// page; its bubble keeps its measured size meanwhile.
    void giveBackWebView();

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    void makeWebView();

    /// Kept while the cell waits to be reused: the next row loads its own page into it, or nothing when its page is
    /// the same. Making a view and giving one back would cost a frame a millisecond each.
    WebView *m_webView = nullptr;
    QMetaObject::Connection m_linkConnection;
    QMetaObject::Connection m_loadConnection;
    QString m_loadedPage;
    std::shared_ptr<PageActions> m_pageActions;  ///< Of the row that the page belongs to.
    std::function<WebMessageDelegate *()> m_webDelegate;
};

}  // namespace kivra
