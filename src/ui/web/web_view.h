#pragma once

#include "platform/scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QWebEngineView>

#include <optional>
#include <utility>

class QTimer;
class QWebChannel;

namespace kivra {

class ScriptBridge;

/// What each page of a view is given. It is fixed for the view's life: the engine hands a page's frame the scripts
/// that the view has when the frame is made, and a change made while a page is on its way may reach that page late,
/// or never.
struct PageScripts {
    /// The names that its pages may post to; the owner serves them. A name is made of letters, digits and
    /// underscores; any other is left out.
    QStringList handlerNames;
    /// Runs in each page's main frame once its document has been read.
    QString whenRead;

    friend bool operator==(const PageScripts &, const PageScripts &) = default;
};

/// A web page in the chat. Its pages reach the native side only through the handlers that it was made for, as
/// `window.webkit.messageHandlers.<name>.postMessage(body)`; those exist before any script of the page runs, and
/// messages arrive in the order posted, each on a later turn of the event loop. What the owner does not serve is
/// dropped.
///
/// It navigates only to what it was asked to load. A link that the customer taps, or a form that they send, becomes
/// linkActivated() for the owner to decide on; what a script navigates to, submits or opens by itself becomes nothing.
///
/// A tap is the customer's own input on the page that the view shows: a press and a release on it that moved less
/// than a drag does, or Enter or Space pressed in it. A press that turns into a drag, a release that the chat sends to
/// cancel a press, and any other event that the chat itself sends the page are not. What a page does within `tapSpan`
/// after a tap is the customer's doing, once: one link, and one message to each handler.
///
/// The channel that carries the messages lives in a world of the page that the page's own scripts cannot reach, so a
/// page reaches it only through the handlers: nothing that it sends is parsed whole by the chat.
///
/// Every page that it shows has its text set as the chat sets its own, whoever wrote the page: a figure stays with its
/// unit and currency, a number, a span of time or a branch's name stays whole, and no paragraph ends in one ideograph
/// alone on its last line, in the page as it comes and in what its scripts add later. The page reads the same text.
///
/// What a page posts is bounded at its door, in the page before it is sent and again here before it is decoded: each
/// name is heard at most `postsBetweenTaps` times between the page's load and a tap or between two taps, every text in
/// a message is cut to `maximumContentTextLength` as the bank's are, and a message whose JSON is longer than
/// `maximumPostLength` is refused. What is not heard is dropped before it is queued or decoded.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    /// Hears a message, and whether it answers a tap: the first message to the name since the customer's last tap.
    using MessageHandler = std::function<void(const QJsonValue &body, bool isTapped)>;

    /// As long as a browser lets a page act on the customer's behalf after a tap.
    static constexpr Duration tapSpan = 5s;

    /// The longest JSON text of one message: room for a text at its cut with every character escaped, and a little
    /// more.
    static constexpr qsizetype maximumPostLength = 128 * 1024;

    /// How often a page may post to one name without a tap: room for a message posted again in a better form, never
    /// for a loop. The owner decides which of them it heeds.
    static constexpr int postsBetweenTaps = 10;

    /// How long a page may keep its renderer from answering while that renderer works: a script that never yields
    /// holds a core, and every other page of its process, for as long as it runs. Past it, the renderer is ended; a
    /// page that it held is loaded again, one at a time, and one that holds a renderer again while it is tried alone is
    /// stopped and shown still, as it was last drawn.
    static constexpr std::chrono::milliseconds busyBudget = 3s;

    /// Starts the web engine if it has not started yet.
    explicit WebView(QWidget *parent = nullptr, const PageScripts &scripts = {});
    ~WebView() override;

    /// Whether its pages are given those scripts.
    bool isMadeFor(const PageScripts &scripts) const;

    /// Serves the name, in place of any handler of that name. A name that the view was not made for is refused.
    bool addScriptMessageHandler(const QString &name, const MessageHandler &handler);
    void removeAllScriptMessageHandlers();
    QStringList scriptMessageHandlerNames() const;

    /// Shows the HTML as a page without a base address, whatever its size.
    void loadHtml(const QString &html);

    /// Loads an http or https address, waiting at most a minute. Any other address loads nothing and answers false.
    bool loadAddress(const QUrl &url);

    /// Without scrolling, the wheel goes on to the views around it, such as the list that holds the page.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return m_scrollEnabled; }

    /// Answers how tall the loaded page is, in points; nothing when the view dies first.
    void measureContentHeight(std::function<void(int height)> done);

    /// Forgets handlers and page, for another owner with the same scripts.
    void reset();

    /// Whether its page was stopped for holding its renderer; it shows still until the next page.
    bool isStopped() const { return m_isStopped; }

signals:
    /// The customer tapped a link to the address, or sent a form to it.
    void linkActivated(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Page;
    friend class Page;
    friend class WebEngine;

    /// Gives the view a new page with its scripts and channel, in place of the one that it had.
    void makePage();
    bool mayNavigate(const QUrl &url, bool isUserAction, bool isMainFrame) const;
    void noteInput(const QEvent &event);
    void noteTap();
    bool isTapRecent() const;
    /// Whether the link or form answers a tap that no other link has answered yet.
    bool takeTapForLink();
    void receive(const QString &name, const QString &body);
    void forgetPage();
    bool hasPage() const { return !m_pageUrl.isEmpty() || !m_requestedUrl.isEmpty(); }
    /// Asks the renderer whether it answers, and ends it when it has worked without answering for `busyBudget`.
    void watchRenderer();
    /// The renderer answered, or was too idle to hold the page: a page on trial that has done so for `busyBudget`
    /// has settled.
    void rendererAnswered();
    /// Shows the page as it was last drawn, in its place.
    void holdStill();
    void rendererEnded();
    /// Loaded again after its renderer ended, until it has answered for `busyBudget`.
    bool isOnTrial() const { return m_hasReloaded || m_settling; }
    /// Loads the page again after its renderer ended; answers false when it has nothing to load.
    bool reload();
    /// Says once a page that it asked for what is the desktop's, which it was refused.
    void refuseDesktop(const QString &what);

    PageScripts m_scripts;
    Page *m_page = nullptr;
    /// False once the view is being destroyed: a page answers the scripts that it was asked to run as it goes, and
    /// by then the view is no longer whole, however a pointer to it looks.
    std::shared_ptr<bool> m_isAlive = std::make_shared<bool>(true);
    QWebChannel *m_channel;
    ScriptBridge *m_bridge;
    QHash<QString, MessageHandler> m_handlers;
    QUrl m_pageUrl;       ///< Of the HTML that it shows, served from memory.
    QUrl m_requestedUrl;  ///< Of the address that it was asked to load.
    bool m_scrollEnabled = true;
    std::optional<QPointF> m_press;        ///< Where the customer pressed on this page, while it may still be a tap.
    std::optional<Duration> m_lastTap;     ///< On the scheduler's steady clock.
    bool m_tapFollowed = false;            ///< A link has answered the last tap.
    QSet<QString> m_tapAnswered;           ///< The handlers that have answered the last tap.
    QHash<QString, int> m_untappedPosts;   ///< How often this page has reached each handler without a tap.
    bool m_isToldRefused = false;          ///< The console has said that this page posted more than a message holds.
    bool m_isToldDesktop = false;          ///< The console has said that this page asked for the desktop.
    QTimer *m_watch;                       ///< Of real time: the renderer's work is.
    std::optional<QElapsedTimer> m_asked;  ///< Since the renderer was asked, while it has not answered.
    std::optional<qint64> m_cpuWhenAsked;  ///< The renderer's processor time then, in milliseconds.
    std::optional<std::pair<qint64, qint64>> m_lastLook;  ///< The renderer and its processor time at the last look.
    quint64 m_question = 0;                               ///< Which question an answer answers.
    int m_rendererEnds = 0;                   ///< How often this page's renderer has been ended while it held it.
    bool m_isExcused = false;                 ///< The renderer that is being ended was held by another page.
    QElapsedTimer m_loaded;                   ///< Since its page was last asked to load.
    bool m_isReloading = false;               ///< Its renderer ended, and it waits to be loaded again.
    bool m_hasReloaded = false;               ///< It is being loaded again.
    std::optional<QElapsedTimer> m_settling;  ///< Since it was loaded again, until it has answered for `busyBudget`.
    bool m_isStopped = false;
    QWidget *m_still = nullptr;  ///< The page as it was last drawn, while it is stopped or waits.
};

}  // namespace kivra
