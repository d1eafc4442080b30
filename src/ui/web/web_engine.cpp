#include "ui/web/web_engine.h"

#include "net/page_relay.h"
#include "net/reachable_address.h"
#include "ui/web/web_view.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>

#include <algorithm>
#include <csignal>

#include <ranges>

namespace kivra {

namespace {

/// As many as measure at once, and one more.
constexpr qsizetype poolSize = 6;

/// The longest that a page loaded again after its renderer ended holds back the next, when it neither settles nor
/// is stopped: a view given back to the pool in between says neither.
constexpr std::chrono::milliseconds mostSettling = 20s;

/// How soon after its renderer last answered a page may have come and still have made it busy: a page's own question
/// may go out just before the load that stops the renderer.
constexpr std::chrono::milliseconds joinedLate = 500ms;

void chooseSoftwareRendering()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    const bool hostChoseBackend = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
                                  qEnvironmentVariableIsSet("QSG_RHI_BACKEND") ||
                                  !QQuickWindow::sceneGraphBackend().isEmpty();
    if (!hostChoseBackend)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

/// Left to itself, the engine gives each view a renderer process of its own, at tens of megabytes each: the pages
/// of the chat share at most `rendererProcessLimit`, whatever the number of views. A host that chose its own
/// process model keeps it.
void limitRendererProcesses()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char *chosen : {"--single-process", "--process-per-site", "--renderer-process-limit"}) {
        if (flags.contains(chosen))
            return;
    }
    flags += " --renderer-process-limit=" + QByteArray::number(WebEngine::rendererProcessLimit);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

/// Every connection of a page goes through the relay, loopback included, which the engine would otherwise reach
/// directly. A host that chose a proxy of its own for the engine keeps it, and the guard alone then keeps pages from
/// the addresses that they name.
void routeThroughRelay(quint16 port)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char *chosen : {"--proxy-server", "--proxy-pac-url", "--no-proxy-server", "--proxy-auto-detect"}) {
        if (flags.contains(chosen))
            return;
    }
    flags += " --proxy-server=socks5://127.0.0.1:" + QByteArray::number(port) + " --proxy-bypass-list=<-loopback>";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

void registerPageScheme()
{
    if (QWebEngineUrlScheme::schemeByName(WebEngine::pageScheme).name() == WebEngine::pageScheme)
        return;
    QWebEngineUrlScheme scheme(WebEngine::pageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace

/// Serves the pages of the views from memory. A data address would stop at 2 MB.
class WebEngine::PageStore final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QUrl add(const QByteArray &html)
    {
        const QString path = QString::number(++m_lastNumber);
        m_pages.insert(path, html);
        return QUrl(QString("%1:%2").arg(pageScheme, path));
    }

    void remove(const QUrl &url) { m_pages.remove(url.path()); }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const auto found = m_pages.constFind(job->requestUrl().path());
        if (found == m_pages.cend() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *body = new QBuffer(job);
        body->setData(*found);
        body->open(QIODevice::ReadOnly);
        job->reply("text/html;charset=utf-8", body);  // A fragment of HTML names no character set.
    }

private:
    QHash<QString, QByteArray> m_pages;
    quint64 m_lastNumber = 0;
};

/// Whatever a page asks for, it reaches only the web, its own page and what it holds in itself.
class WebEngine::LocalContentGuard final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        static const QStringList reachable{"http", "https", pageScheme, "data", "blob", "about"};
        const QUrl &url = info.requestUrl();
        if (!reachable.contains(url.scheme()) || isLocalAddress(url))
            info.block(true);
    }

    void setBanksOwn(const QList<QUrl> &services) { m_banksOwn = services; }

private:
    /// An address of this machine or its network, written out. A name that stands for one is the relay's to refuse.
    bool isLocalAddress(const QUrl &url) const
    {
        QString host = url.host();
        if (host.startsWith('[') && host.endsWith(']'))
            host = host.mid(1, host.size() - 2);
        const QHostAddress literal(host);
        if (literal.isNull() || isPublicAddress(literal))
            return false;
        return !isServiceAddress(url, m_banksOwn);
    }

    QList<QUrl> m_banksOwn;
};

namespace {
QPointer<WebEngine> started;
}  // namespace

WebEngine &WebEngine::shared()
{
    if (!started)
        started = new WebEngine;
    return *started;
}

WebEngine *WebEngine::ifStarted()
{
    return started;
}

void WebEngine::warmUp(const PageScripts &scripts)
{
    if (started)
        return;
    WebEngine &engine = shared();
    // No page: a load that the first page would cut short costs it more than it saves.
    engine.m_pool.push_back(new WebView(engine.m_shelf, scripts));
}

WebEngine::WebEngine() : QObject(QCoreApplication::instance()), m_shelf(new QWidget)
{
    chooseSoftwareRendering();
    limitRendererProcesses();
    m_relay = std::make_unique<PageRelay>();
    routeThroughRelay(m_relay->port());
    registerPageScheme();

    m_profile = new QWebEngineProfile(this);  // Without a name: off the record.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_profile->setHttpAcceptLanguage("zh-TW,zh;q=0.9");
    m_pages = new PageStore(this);
    m_profile->installUrlSchemeHandler(pageScheme, m_pages);
    m_guard = new LocalContentGuard(this);
    m_profile->setUrlRequestInterceptor(m_guard);
    noteBanksServices();
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    QWebEngineSettings &settings = *m_profile->settings();
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings.setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings.setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings.setAttribute(QWebEngineSettings::WebGLEnabled, false);

    // The engine shuts down as the application object goes, and its pages must be gone by then.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

WebEngine::~WebEngine()
{
    if (QCoreApplication::closingDown()) {
        // Views cannot be taken apart once the application object is going, and pages must go before their
        // profile: what is left goes with the process.
        m_profile->setParent(nullptr);
        return;
    }
    m_pool.clear();
    delete m_shelf;  // Pages before their profile.
}

void WebEngine::noteView(WebView *view, bool isAlive)
{
    if (isAlive)
        m_views.insert(view);
    else
        m_views.remove(view);
    if (!isAlive && view == m_reloaded)
        reloadSettled(view);
}

void WebEngine::endRenderer(qint64 process)
{
    if (process <= 0 || process == QCoreApplication::applicationPid())
        return;
    QList<WebView *> held;
    qint64 unanswered = 0;  // How long the renderer has not answered, in milliseconds, as far as its pages know.
    for (WebView *view : std::as_const(m_views)) {
        if (view->hasPage() && !view->isStopped() && view->page()->renderProcessPid() == process) {
            held.append(view);
            if (view->m_asked)
                unanswered = std::max(unanswered, view->m_asked->elapsed());
        }
    }
    // The engine gives pages to its renderers as it likes, a busy one included. A page that it gave a renderer that
    // had stopped answering is not to blame; nor, when a page on trial was there before that, are the others.
    const auto cameBefore = [&](const WebView *view) {
        return view->m_loaded.isValid() && view->m_loaded.elapsed() + joinedLate.count() >= unanswered;
    };
    const bool isTrialToBlame =
        std::ranges::any_of(held, [&](const WebView *view) { return view->isOnTrial() && cameBefore(view); });
    for (WebView *view : std::as_const(held)) {
        view->m_isExcused = !cameBefore(view) || (isTrialToBlame && !view->isOnTrial());
        view->holdStill();
    }
    ::kill(pid_t(process), SIGKILL);
}

void WebEngine::queueReload(WebView *view)
{
    m_reloads.emplace_back(view);
    if (!m_reloaded)
        reloadNext();
}

void WebEngine::reloadNext()
{
    m_reloaded.clear();
    while (!m_reloads.empty()) {
        const QPointer<WebView> view = m_reloads.front();
        m_reloads.pop_front();
        if (view && view->reload()) {
            m_reloaded = view;
            // Should the view never say, the next goes after a while all the same.
            QTimer::singleShot(mostSettling, view, [this, turn = ++m_reloadTurn] {
                if (turn == m_reloadTurn)
                    reloadNext();
            });
            return;
        }
    }
}

void WebEngine::reloadSettled(WebView *view)
{
    if (view == m_reloaded) {
        ++m_reloadTurn;
        defer(this, [this] { reloadNext(); });
    }
}

void WebEngine::noteBanksServices()
{
    const QList<QUrl> services = banksOwnServices();
    m_guard->setBanksOwn(services);
    m_relay->setBanksOwn(services);
}

QUrl WebEngine::addPage(const QByteArray &html)
{
    return m_pages->add(html);
}

void WebEngine::withdrawPage(const QUrl &url)
{
    m_pages->remove(url);
}

WebView *WebEngine::takeView(const PageScripts &scripts)
{
    const auto kept = std::ranges::find_if(m_pool | std::views::reverse,
                                           [&](const WebView *view) { return view->isMadeFor(scripts); });
    if (kept == m_pool.rend())
        return new WebView(nullptr, scripts);
    WebView *view = *kept;
    m_pool.erase(std::next(kept).base());
    view->setParent(nullptr);
    view->setAttribute(Qt::WA_WState_ExplicitShowHide, false);  // So that the next owner's layout shows it.
    return view;
}

void WebEngine::giveBack(WebView *view)
{
    if (!view)
        return;
    // The oldest goes, so that the pool holds views of the kinds lately used.
    if (pooledCount() >= poolSize) {
        m_pool.front()->deleteLater();
        m_pool.erase(m_pool.begin());
    }
    view->reset();
    view->setParent(m_shelf);
    m_pool.push_back(view);
}

}  // namespace kivra
