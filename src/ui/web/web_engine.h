#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <deque>
#include <memory>
#include <vector>

class QWebEngineProfile;
class QWidget;

namespace kivra {

class PageRelay;
class WebView;
struct PageScripts;

/// The one web engine of the library. It starts with the first page that is shown, or as a restored history that
/// shows one on its first screen opens, and not before: it costs processes and tens of megabytes, which a chat of
/// text alone never needs.
///
/// Unless the host has chosen otherwise, it renders in software, which spares a GPU context and keeps the first
/// view from recreating the host's window. Its profile is off the record: nothing reaches the disk, and nothing of a
/// page may read a local file. A page reaches only the public internet and the bank's own services: every connection
/// of its pages goes through a `PageRelay`, and an address of this machine or its network that a page names is
/// refused before that.
class WebEngine : public QObject {
public:
    /// Pages are served under this scheme, from memory: a page of any size loads.
    static constexpr char pageScheme[] = "kivra-page";

    /// The most processes that render pages, however many rows show one.
    static constexpr int rendererProcessLimit = 2;

    static WebEngine &shared();

    /// Null until the first page, and after the application is gone.
    static WebEngine *ifStarted();

    /// Starts the engine ahead of a page that is about to show, as when the history being restored holds one on its
    /// first screen, and puts a view with the scripts in the pool: the engine's start and its first view are most of
    /// what the first page waits for. Does nothing once the engine has started.
    static void warmUp(const PageScripts &scripts);

    ~WebEngine() override;

    QWebEngineProfile &profile() const { return *m_profile; }

    /// Takes the bank's services as the host now configures them, which pages may reach wherever they are.
    void noteBanksServices();

    /// Where the page may be loaded from, until it is replaced or withdrawn.
    QUrl addPage(const QByteArray &html);
    void withdrawPage(const QUrl &url);

    /// A view with those scripts that was given back, or a new one.
    WebView *takeView(const PageScripts &scripts);

    /// Keeps a view for the next page, in place of the oldest kept when enough are.
    void giveBack(WebView *view);

    qsizetype pooledCount() const { return std::ssize(m_pool); }

    /// Ends a renderer that a page holds, once each of its views has kept what it last drew.
    void endRenderer(qint64 process);

    /// Loads the view's page again, after the pages that were waiting: one at a time, so that a page that holds its
    /// renderer again does so alone and is told from those that shared the renderer with it.
    void queueReload(WebView *view);

    /// The view that was loaded again has answered for as long as a busy page could hold out, or was stopped: the
    /// next may load.
    void reloadSettled(WebView *view);

private:
    friend class WebView;
    void noteView(WebView *view, bool isAlive);
    void reloadNext();

private:
    class PageStore;
    class LocalContentGuard;

    WebEngine();

    QWebEngineProfile *m_profile = nullptr;
    PageStore *m_pages = nullptr;
    LocalContentGuard *m_guard = nullptr;
    std::unique_ptr<PageRelay> m_relay;
    QWidget *m_shelf;  ///< Holds the views of the pool, which are never left without a parent.
    std::vector<WebView *> m_pool;
    QSet<WebView *> m_views;
    std::deque<QPointer<WebView>> m_reloads;
    QPointer<WebView> m_reloaded;  ///< The view loaded again, until it settles.
    quint64 m_reloadTurn = 0;
};

}  // namespace kivra
