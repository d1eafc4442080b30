#pragma once

#include "platform/scheduler.h"

#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QWebEngineView>

class QWebChannel;

namespace kivra {

class ScriptBridge;

/// A web page in the chat. Its pages reach the native side only through the handlers that its owner registers, as
/// `window.webkit.messageHandlers.<name>.postMessage(body)`; those exist before any script of the page runs, and
/// messages arrive in the order posted, each on a later turn of the event loop.
///
/// It navigates only to what it was asked to load. A link that the customer taps, or a form that they send, becomes
/// linkActivated() for the owner to decide on; what a script navigates to, submits or opens by itself becomes nothing.
///
/// A tap is real input delivered to the view: a click, or Enter or Space pressed in the page. What a page does within
/// `tapSpan` after it is the customer's doing, once: one link, and one message to each handler.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    /// Hears a message, and whether it answers a tap: the first message to the name since the customer's last tap.
    using MessageHandler = std::function<void(const QJsonValue &body, bool isTapped)>;

    /// As long as a browser lets a page act on the customer's behalf after a tap.
    static constexpr Duration tapSpan = 5s;

    /// Starts the web engine if it has not started yet.
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    /// Serves the name to the pages loaded from now on, in place of any handler of that name. A name is made of
    /// letters, digits and underscores; any other is refused.
    bool addScriptMessageHandler(const QString &name, const MessageHandler &handler);
    void removeAllScriptMessageHandlers();
    QStringList scriptMessageHandlerNames() const;

    /// Adds a script that runs when each page's document has been read, in its main frame only.
    void addUserScript(const QString &name, const QString &source);

    /// Shows the HTML as a page without a base address, whatever its size.
    void loadHtml(const QString &html);

    /// Loads an http or https address, waiting at most a minute. Any other address loads nothing and answers false.
    bool loadAddress(const QUrl &url);

    /// Without scrolling, the wheel goes on to the views around it, such as the list that holds the page.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return m_scrollEnabled; }

    /// Answers how tall the loaded page is, in points; nothing when the view dies first.
    void measureContentHeight(std::function<void(int height)> done);

    /// Forgets handlers, scripts and page, for another owner.
    void reset();

signals:
    /// The customer tapped a link to the address, or sent a form to it.
    void linkActivated(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Page;
    friend class Page;

    bool mayNavigate(const QUrl &url, bool isUserAction, bool isMainFrame) const;
    void noteInput(const QEvent &event);
    bool isTapRecent() const;
    /// Whether the link or form answers a tap that no other link has answered yet.
    bool takeTapForLink();
    void receive(const QString &name, const QString &body);
    void updateBridgeScript();
    void forgetPage();

    Page *m_page;
    QWebChannel *m_channel;
    ScriptBridge *m_bridge;
    QHash<QString, MessageHandler> m_handlers;
    QUrl m_pageUrl;       ///< Of the HTML that it shows, served from memory.
    QUrl m_requestedUrl;  ///< Of the address that it was asked to load.
    bool m_scrollEnabled = true;
    std::optional<Duration> m_lastTap;  ///< On the scheduler's steady clock.
    bool m_tapFollowed = false;         ///< A link has answered the last tap.
    QSet<QString> m_tapAnswered;        ///< The handlers that have answered the last tap.
};

}  // namespace kivra
