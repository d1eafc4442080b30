#include "ui/web/web_view.h"

#include <QSslCertificate>
#include <QSslError>
#include <QWebEngineCertificateError>
#include <QWebEngineSettings>

#include "base/address.h"
#include "base/console.h"
#include "content/text_bounds.h"
#include "platform/platform.h"
#include "ui/kit/drag_tracker.h"
#include "ui/web/script_bridge.h"
#include "ui/web/web_engine.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QTouchEvent>
#include <QWebChannel>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWheelEvent>
#include <QtMath>

#include <unistd.h>

namespace kivra {

namespace {

constexpr char bridgeScriptName[] = "kivra.bridge";
constexpr char scrollingScriptName[] = "kivra.scrolling";
constexpr char readScriptName[] = "kivra.read";
constexpr char typesettingScriptName[] = "kivra.typesetting";

/// A page that scrolls shows the thin bar of the chat's own lists while it moves, not a desktop's bar with arrows.
const char *const scrollingStyle = R"js((function () {
    var style = document.createElement('style');
    style.textContent = '::-webkit-scrollbar { width: 3px; height: 3px; background: transparent; }' +
        '::-webkit-scrollbar-button { display: none; }' +
        '::-webkit-scrollbar-thumb { background: rgba(0, 0, 0, 0.3); border-radius: 2px; }';
    (document.head || document.documentElement).appendChild(style);
})();)js";

/// Sets the text of every page as the chat sets its own: see the script. It runs in the chat's own world of the page,
/// where the page's scripts cannot reach it.
const QString &typesettingScript()
{
    static const QString source = [] {
        QFile file(":/kivra/scripts/typesetting.js");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

constexpr char bridgeObjectName[] = "kivraBridge";
/// The member of a page's message event that names the handler.
constexpr char doorKey[] = "kivraHandler";
constexpr char handlersScriptName[] = "kivra.handlers";
constexpr Duration addressPatience = 60s;

QString namesList(const QStringList &names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

const QString &channelLibrary()
{
    static const QString source = [] {
        QFile file(":/qtwebchannel/qwebchannel.js");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

/// What a name has posted since the page loaded or since the customer last pressed or typed in it, in both worlds.
const QString &postedSinceInput()
{
    static const QString script = uR"JS(let posted = Object.create(null);
for (const type of ['mousedown', 'mouseup', 'keydown', 'touchend']) {
    window.addEventListener(type, function (event) {
        if (event.isTrusted)
            posted = Object.create(null);
    }, true);
}
)JS"_qs;
    return script;
}

/// The handlers, defined before the page's own scripts run. Each hands its message, as JSON text, to the door in the
/// chat's own world of the page (doorScript()), by the page's message event: the page itself never reaches the
/// channel's transport, which lives in that world alone, so nothing that it sends is read whole by the chat.
///
/// Here a name that has posted `postsBetweenTaps` times since the page loaded or since the customer last pressed or
/// typed in it posts nothing more, every text is cut as the chat would cut it, and a message longer than a message
/// holds is not sent on, so that a page that posts in a loop, or posts megabytes, costs the chat nothing; the door
/// counts and measures again whatever comes to it.
QString handlersScript(const QStringList &names)
{
    static const QString script = uR"JS((function () {
'use strict';
const stringify = JSON.stringify;
const slice = Function.prototype.call.bind(String.prototype.slice);
const postMessage = window.postMessage.bind(window);
const longestText = %2;
const longestPost = %3;
const postsBetweenTaps = %5;
function cut(text) {
    if (text.length <= longestText)
        return text;
    const code = text.charCodeAt(longestText - 1);
    const end = code >= 0xd800 && code < 0xdc00 ? longestText - 1 : longestText;
    return slice(text, 0, end) + '\u2026';
}
function bounded(key, value) {
    return typeof value === 'string' ? cut(value) : value;
}
// A page that posts in a loop costs its own process nothing either: past the door's count, a name posts nothing until
// the customer presses or types.
)JS"_qs + postedSinceInput() + uR"JS(function post(name, body) {
    if ((posted[name] || 0) >= postsBetweenTaps)
        return;
    let text;
    try {
        text = stringify(body === undefined ? null : body, bounded);
    } catch (error) {
        return;
    }
    if (typeof text !== 'string' || text.length > longestPost)
        return;
    posted[name] = (posted[name] || 0) + 1;
    postMessage({%4: name, text}, '*');
}
const handlers = {};
for (const name of %1)
    handlers[name] = Object.freeze({ postMessage: function (body) { post(name, body); } });
Object.defineProperty(window, 'webkit', {
    value: Object.freeze({ messageHandlers: Object.freeze(handlers) }),
    enumerable: false, configurable: false, writable: false
});
})();
)JS"_qs;
    return script.arg(namesList(names), QString::number(maximumContentTextLength),
                      QString::number(WebView::maximumPostLength), doorKey, QString::number(WebView::postsBetweenTaps));
}

/// The door of the page, in the chat's own world, which the page's scripts cannot reach: it alone holds the channel.
/// A name that has posted `postsBetweenTaps` times since the page loaded or since the customer last pressed or typed
/// in it posts nothing more, and a message that is not text of at most `maximumPostLength` characters, for a name
/// that the view was made for, is dropped here, before the channel carries it. What is posted before the channel
/// opens waits, in order.
QString doorScript(const QStringList &names)
{
    static const QString script = uR"JS((function () {
'use strict';
const transport = window.qt && window.qt.webChannelTransport;
%1
const names = %3;
const longestPost = %4;
const postsBetweenTaps = %5;
)JS"_qs + postedSinceInput() + uR"JS(let bridge = null;
const waiting = [];
window.addEventListener('message', function (event) {
    const data = event.data;
    if (event.source !== window || !data || typeof data !== 'object')
        return;
    const name = data.%6;
    const text = data.text;
    if (typeof name !== 'string' || !names.includes(name) || typeof text !== 'string' || text.length > longestPost)
        return;
    if ((posted[name] || 0) >= postsBetweenTaps)
        return;
    posted[name] = (posted[name] || 0) + 1;
    if (bridge)
        bridge.post(name, text);
    else
        waiting.push([name, text]);
});
if (transport) {
    new QWebChannel(transport, function (channel) {
        const opened = channel.objects.%2;
        for (const [name, text] of waiting.splice(0))
            opened.post(name, text);
        bridge = opened;
    });
}
})();
)JS"_qs;
    return script.arg(channelLibrary(), bridgeObjectName, namesList(names), QString::number(WebView::maximumPostLength),
                      QString::number(WebView::postsBetweenTaps), doorKey);
}

QStringList validNames(const QStringList &names)
{
    static const QRegularExpression allowed(QRegularExpression::anchoredPattern("[A-Za-z_][A-Za-z0-9_]*"));
    QStringList valid;
    for (const QString &name : names) {
        if (allowed.match(name).hasMatch() && !valid.contains(name))
            valid << name;
    }
    valid.sort();
    return valid;
}

QWebEngineScript makeScript(const QString &name, const QString &source, QWebEngineScript::InjectionPoint point,
                            quint32 world = QWebEngineScript::MainWorld)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

/// The processor time that the process has used, in milliseconds; nothing where the system does not tell.
std::optional<qint64> processorTime(qint64 process)
{
    QFile stat(u"/proc/%1/stat"_qs.arg(process));
    if (process <= 0 || !stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();  // "id (name) state ...": the name may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

}  // namespace

std::optional<QJsonValue> ScriptBridge::decode(const QString &body)
{
    QJsonParseError error{};
    const QJsonDocument wrapped = QJsonDocument::fromJson(('[' + body + ']').toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

class WebView::Page final : public QWebEnginePage {
public:
    Page(WebView &view) : QWebEnginePage(&WebEngine::shared().profile(), &view), m_view(view)
    {
        setBackgroundColor(Qt::transparent);
        // A window that a script opens by itself, without a tap, opens nothing.
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
            if (request.isUserInitiated() && m_view.takeTapForLink())
                activate(request.requestedUrl());
            else
                m_view.refuseDesktop(u"a window"_qs);
        });
        connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
            m_view.refuseDesktop(u"a permission"_qs);
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
        connect(this, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
            if (request.toggleOn())
                m_view.refuseDesktop(u"the full screen"_qs);
            request.reject();
        });
        connect(this, &QWebEnginePage::printRequested, this, [this] { m_view.refuseDesktop(u"printing"_qs); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [this](QWebEngineRegisterProtocolHandlerRequest request) {
                    m_view.refuseDesktop(u"a handler of addresses"_qs);
                    request.reject();
                });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [this](QWebEngineFileSystemAccessRequest request) {
                    m_view.refuseDesktop(u"the files"_qs);
                    request.reject();
                });
        connect(this, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::selectClientCertificate, this,
                [](QWebEngineClientCertificateSelection choice) { choice.selectNone(); });
        // The engine checks certificates with a store of its own. A page is trusted as far as the application's
        // own connections are, with the roots that the host added for its process, and never further.
        connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
            if (QSslCertificate::verify(error.certificateChain(), error.url().host()).isEmpty())
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const bool isUserAction = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
        if (m_view.mayNavigate(url, isUserAction, isMainFrame))
            return true;
        // The engine reports a link or form that a script follows or submits as the customer's, so only real input
        // tells them apart. Where a script navigates by itself (an address set, a page replaced), nothing leaves.
        if (isMainFrame && isUserAction && m_view.takeTapForLink())
            activate(url);
        return false;
    }

    // A page is only a page: what it would open on the desktop is answered as the customer's cancelling it.
    void javaScriptAlert(const QUrl &, const QString &) override { m_view.refuseDesktop(u"a dialog"_qs); }
    bool javaScriptConfirm(const QUrl &, const QString &text) override
    {
        // The engine asks before a page that wants to be kept is left with this text; the chat leaves it, since
        // a page may not hold its view.
        static const QString leaving = QCoreApplication::translate(
            "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
        m_view.refuseDesktop(u"a dialog"_qs);
        return text == leaving;
    }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        m_view.refuseDesktop(u"a dialog"_qs);
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override
    {
        m_view.refuseDesktop(u"a file"_qs);
        return {};
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // What a page writes to its console may hold a customer's data.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    void activate(const QUrl &url)
    {
        // The owner may replace or delete the view in answer, which it may not do inside the engine's call.
        defer(&m_view, [view = &m_view, url] { emit view->linkActivated(url); });
    }

    WebView &m_view;
};

WebView::WebView(QWidget *parent, const PageScripts &scripts)
    : QWebEngineView(parent),
      m_scripts{validNames(scripts.handlerNames), scripts.whenRead},
      m_channel(new QWebChannel(this)),
      m_bridge(new ScriptBridge(this)),
      m_watch(new QTimer(this))
{
    WebEngine::shared().noteView(this, true);
    m_channel->registerObject(bridgeObjectName, m_bridge);
    connect(m_bridge, &ScriptBridge::posted, this, &WebView::receive);
    makePage();
    m_watch->setInterval(1s);
    connect(m_watch, &QTimer::timeout, this, &WebView::watchRenderer);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

void WebView::makePage()
{
    auto *page = new Page(*this);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &WebView::rendererEnded);
    connect(page, &QWebEnginePage::loadFinished, this, [this, page] {
        // Not the end of the load that the renderer's end cut short: the page loaded again takes the picture's place.
        if (page == m_page && std::exchange(m_hasReloaded, false)) {
            m_isReloading = false;
            delete std::exchange(m_still, nullptr);
            m_settling.emplace();
            m_settling->start();
        }
    });
    page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    // Set once, before the page has a frame: see PageScripts.
    QWebEngineScriptCollection &collection = page->scripts();
    collection.insert(makeScript(bridgeScriptName, doorScript(m_scripts.handlerNames),
                                 QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld));
    collection.insert(
        makeScript(handlersScriptName, handlersScript(m_scripts.handlerNames), QWebEngineScript::DocumentCreation));
    collection.insert(makeScript(scrollingScriptName, scrollingStyle, QWebEngineScript::DocumentReady));
    collection.insert(makeScript(typesettingScriptName, typesettingScript(), QWebEngineScript::DocumentReady,
                                 QWebEngineScript::ApplicationWorld));
    if (!m_scripts.whenRead.isEmpty())
        collection.insert(makeScript(readScriptName, m_scripts.whenRead, QWebEngineScript::DocumentReady));
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, m_scrollEnabled);
    setPage(page);
    if (Page *old = std::exchange(m_page, page))
        old->deleteLater();
}

WebView::~WebView()
{
    *m_isAlive = false;
    forgetPage();
    if (WebEngine *engine = WebEngine::ifStarted())
        engine->noteView(this, false);
}

bool WebView::isMadeFor(const PageScripts &scripts) const
{
    return m_scripts == PageScripts{validNames(scripts.handlerNames), scripts.whenRead};
}

bool WebView::addScriptMessageHandler(const QString &name, const MessageHandler &handler)
{
    if (!m_scripts.handlerNames.contains(name) || !handler)
        return false;
    m_handlers.insert(name, handler);
    return true;
}

void WebView::removeAllScriptMessageHandlers()
{
    m_handlers.clear();
}

QStringList WebView::scriptMessageHandlerNames() const
{
    QStringList names = m_handlers.keys();
    names.sort();
    return names;
}

void WebView::loadHtml(const QString &html)
{
    forgetPage();
    WebEngine::shared().noteBanksServices();
    m_pageUrl = WebEngine::shared().addPage(html.toUtf8());
    m_page->load(m_pageUrl);
    m_loaded.start();
    m_watch->start();
}

bool WebView::loadAddress(const QUrl &url)
{
    if (!isWebAddress(url))
        return false;
    forgetPage();
    WebEngine::shared().noteBanksServices();
    m_requestedUrl = url;
    m_page->load(url);
    m_loaded.start();
    m_watch->start();
    // The engine has no time-out of its own for a page that never finishes.
    after(addressPatience, this, [this, url] {
        if (m_requestedUrl == url && m_page->isLoading())
            m_page->triggerAction(QWebEnginePage::Stop);
    });
    return true;
}

void WebView::measureContentHeight(std::function<void(int)> done)
{
    m_page->runJavaScript("document.documentElement.scrollHeight",
                          [alive = m_isAlive, done = std::move(done)](const QVariant &height) {
                              if (*alive)
                                  done(qCeil(height.toDouble()));
                          });
}

void WebView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // A page that does not scroll is as high as its row: a scroll bar would only cover its text.
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, enabled);
}

void WebView::reset()
{
    forgetPage();
    m_page->triggerAction(QWebEnginePage::Stop);
    m_page->setUrl(QUrl("about:blank"));
    disconnect(this, &WebView::linkActivated, nullptr, nullptr);
    m_handlers.clear();
    setScrollEnabled(true);
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
    setAttribute(Qt::WA_TransparentForMouseEvents,
                 false);  // A note's view lets taps through; the next owner's may not.
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    noteInput(*event);
    // Esc belongs to the sheet or page that holds the view, which closes as its own close control would; the
    // engine would keep it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        parentWidget()) {
        QKeyEvent passed(QEvent::KeyPress, Qt::Key_Escape, static_cast<QKeyEvent *>(event)->modifiers());
        QApplication::sendEvent(parentWidget(), &passed);
        return true;
    }
    if (event->type() != QEvent::Wheel || m_scrollEnabled || !parentWidget())
        return QWebEngineView::eventFilter(watched, event);
    // The page does not scroll, so the wheel belongs to whatever holds it. Qt passes only real wheel events on to
    // the parent, so this walks up as Qt would.
    const auto &wheel = static_cast<QWheelEvent &>(*event);
    for (QWidget *holder = parentWidget(); holder; holder = holder->parentWidget()) {
        QWheelEvent passed(holder->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source());
        passed.setAccepted(true);
        QApplication::sendEvent(holder, &passed);
        if (passed.isAccepted() || holder->isWindow())
            break;
    }
    return true;
}

bool WebView::event(QEvent *event)
{
    if (event->type() == QEvent::ChildPolished) {
        // The engine's view opens some dialogs itself, such as the colour picker, as its own children.
        if (auto *dialog = qobject_cast<QDialog *>(static_cast<QChildEvent *>(event)->child())) {
            refuseDesktop(u"a dialog"_qs);
            dialog->setAttribute(Qt::WA_DontShowOnScreen);
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::ChildAdded) {
        // The page is drawn by a child that the engine makes, and the wheel goes to it.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool WebView::mayNavigate(const QUrl &url, bool isUserAction, bool isMainFrame) const
{
    if (!isMainFrame)
        return isWebAddress(url) || url.toString() == "about:blank";
    if (isUserAction)
        return false;
    if (url.scheme() == WebEngine::pageScheme)
        return url == m_pageUrl;
    // Redirects of the address that it was asked to load stay on the web.
    return url.toString() == "about:blank" || (!m_requestedUrl.isEmpty() && isWebAddress(url));
}

void WebView::noteInput(const QEvent &event)
{
    // Nothing that a page's script does reaches the view as a Qt event. What the chat itself sends, such as the
    // release that cancels a press when the list is dragged, is not spontaneous: only the customer's hands are.
    const auto isNear = [this](QPointF point) {
        return m_press && (point - *m_press).manhattanLength() < DragTracker::threshold;
    };
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto &press = static_cast<const QMouseEvent &>(event);
        if (event.spontaneous() && press.button() == Qt::LeftButton)
            m_press = press.globalPosition();
        else
            m_press.reset();
        break;
    }
    case QEvent::MouseMove:
        // Qt itself sends moves when the views under the pointer change; only the hand's own end a tap.
        if (event.spontaneous() && !isNear(static_cast<const QMouseEvent &>(event).globalPosition()))
            m_press.reset();
        break;
    case QEvent::MouseButtonRelease: {
        const bool isTap = event.spontaneous() && isNear(static_cast<const QMouseEvent &>(event).globalPosition());
        m_press.reset();
        if (isTap)
            noteTap();
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto &touch = static_cast<const QTouchEvent &>(event);
        const std::optional<QPointF> point =
            touch.points().isEmpty() ? std::nullopt : std::optional(touch.points().first().globalPosition());
        const bool isOneFinger = event.spontaneous() && point && touch.points().size() == 1;
        if (isOneFinger && event.type() == QEvent::TouchBegin) {
            m_press = point;
        } else if (!isOneFinger || !isNear(*point)) {
            m_press.reset();
        } else if (event.type() == QEvent::TouchEnd) {
            m_press.reset();
            noteTap();
        }
        break;
    }
    case QEvent::TouchCancel:
        m_press.reset();
        break;
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        if (event.spontaneous() && !key.isAutoRepeat() &&
            (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space))
            noteTap();
        break;
    }
    default:
        break;
    }
}

void WebView::noteTap()
{
    m_lastTap = platform().scheduler->elapsed();
    m_tapFollowed = false;
    m_tapAnswered.clear();
    m_untappedPosts.clear();
}

bool WebView::isTapRecent() const
{
    return m_lastTap && platform().scheduler->elapsed() - *m_lastTap <= tapSpan;
}

bool WebView::takeTapForLink()
{
    return isTapRecent() && !std::exchange(m_tapFollowed, true);
}

void WebView::receive(const QString &name, const QString &body)
{
    // The page's door, which the page cannot reach, has bounded what comes here; the same bounds hold again before a
    // message is decoded or queued, whatever the engine carries.
    if (!m_handlers.contains(name))
        return;
    const bool isTapped = isTapRecent() && !m_tapAnswered.contains(name);
    if (!isTapped && m_untappedPosts.value(name) >= postsBetweenTaps)
        return;  // Its owner has heard it, and said whether it heeds it, often enough.
    if (body.size() > maximumPostLength) {
        if (!std::exchange(m_isToldRefused, true))
            console::log(u"A page posted %1 characters to \"%2\", more than a message holds; it is not heard."_qs.arg(
                QString::number(body.size()), name));
        return;
    }
    const std::optional<QJsonValue> message = ScriptBridge::decode(body);
    if (!message)
        return;
    if (isTapped)
        m_tapAnswered.insert(name);
    else
        ++m_untappedPosts[name];
    // Handlers may replace or delete the view, which they may not do inside the engine's call.
    defer(this, [this, name, message = boundedTexts(*message), isTapped] {
        if (const auto handler = m_handlers.find(name); handler != m_handlers.end())
            (*handler)(message, isTapped);
    });
}

void WebView::forgetPage()
{
    if (WebEngine *engine = WebEngine::ifStarted(); engine && !m_pageUrl.isEmpty())
        engine->withdrawPage(m_pageUrl);
    m_pageUrl.clear();
    m_requestedUrl.clear();
    // A tap on one page is not one on the next, and each page comes in by its own door.
    m_press.reset();
    m_lastTap.reset();
    m_untappedPosts.clear();
    m_isToldRefused = false;
    m_isToldDesktop = false;
    m_watch->stop();
    m_asked.reset();
    ++m_question;
    m_rendererEnds = 0;
    m_isExcused = false;
    m_isReloading = false;
    m_hasReloaded = false;
    m_isStopped = false;
    if (WebEngine *engine = WebEngine::ifStarted(); std::exchange(m_settling, std::nullopt) && engine)
        engine->reloadSettled(this);
    delete std::exchange(m_still, nullptr);
}

void WebView::watchRenderer()
{
    if (!hasPage() || isStopped() || m_isReloading ||
        m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
        m_asked.reset();  // A frozen page answers nothing, and costs nothing.
        return;
    }
    const qint64 renderer = m_page->renderProcessPid();
    if (renderer <= 0) {
        m_asked.reset();  // No renderer holds it yet.
        return;
    }
    if (!m_asked) {
        // A renderer that hardly worked since the last look holds no page: it is not asked, which costs both
        // processes a turn every second for every page on screen.
        const std::optional<qint64> used = processorTime(renderer);
        const bool isIdle =
            used && m_lastLook && m_lastLook->first == renderer && *used - m_lastLook->second < m_watch->interval() / 2;
        m_lastLook.reset();
        if (used)
            m_lastLook.emplace(renderer, *used);
        if (isIdle) {
            rendererAnswered();
            return;
        }
        m_asked.emplace();
        m_asked->start();
        m_cpuWhenAsked = used;
        // In the chat's own world of the page, where no script of the page can answer for it.
        m_page->runJavaScript("0", QWebEngineScript::ApplicationWorld,
                              [view = this, alive = m_isAlive, question = ++m_question](const QVariant &) {
                                  if (!*alive || view->m_question != question)
                                      return;
                                  view->m_asked.reset();
                                  view->rendererAnswered();
                              });
        return;
    }
    const qint64 waited = m_asked->elapsed();
    if (waited < busyBudget.count())
        return;
    // A renderer that waits for a core on a busy machine is not the page's doing.
    if (const std::optional<qint64> used = processorTime(renderer);
        used && m_cpuWhenAsked && *used - *m_cpuWhenAsked < waited / 2)
        return;
    console::log(u"A page kept its renderer working for %1 s without answering; the renderer is ended."_qs.arg(
        QString::number(waited / 1000)));
    WebEngine::shared().endRenderer(renderer);
}

void WebView::rendererAnswered()
{
    if (m_settling && m_settling->elapsed() >= busyBudget.count()) {
        m_settling.reset();
        WebEngine::shared().reloadSettled(this);
    }
}

void WebView::holdStill()
{
    auto *still = new QLabel(this);
    still->setPixmap(grab());
    still->setGeometry(rect());
    still->show();
    still->raise();
    delete std::exchange(m_still, still);
}

void WebView::rendererEnded()
{
    m_asked.reset();
    if (hasPage() && !isStopped()) {
        m_isReloading = false;
        if (!m_still)
            holdStill();
        // Pages loaded again are tried one at a time, so a renderer that ends while this page is on trial ended
        // for it, unless the engine had given the page a renderer that no longer answered.
        const bool wasOnTrial = isOnTrial();
        m_hasReloaded = false;
        m_settling.reset();
        if (std::exchange(m_isExcused, false)) {
            WebEngine::shared().reloadSettled(this);  // Its turn ends; it waits for another.
            m_isReloading = true;
        } else if (m_rendererEnds++ > 0 || wasOnTrial) {
            m_isStopped = true;
            WebEngine::shared().reloadSettled(this);
            console::log(u"A page held its renderer again; it is stopped, and shown as it was last drawn."_qs);
        } else {
            m_isReloading = true;
        }
    }
    // The engine does not bring a page whose renderer ended back to its view safely: the view takes a new page,
    // after the engine's call.
    defer(this, [this] {
        const QColor background = m_page->backgroundColor();
        const bool isFrozen = m_page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen;
        makePage();
        m_page->setBackgroundColor(background);
        if (isFrozen)
            m_page->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);

        if (m_isReloading)
            WebEngine::shared().queueReload(this);
    });
}

bool WebView::reload()
{
    if (!hasPage() || !m_isReloading)
        return false;
    m_hasReloaded = true;
    m_page->load(m_pageUrl.isEmpty() ? m_requestedUrl : m_pageUrl);
    m_loaded.start();
    return true;
}

void WebView::refuseDesktop(const QString &what)
{
    if (!std::exchange(m_isToldDesktop, true))
        console::log(
            u"A page asked for %1 of the desktop; it was answered as cancelled, as is all it asks for next."_qs.arg(
                what));
}

}  // namespace kivra
