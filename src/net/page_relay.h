#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QThread;

namespace kivra {

/// Carries the connections of the web engine's pages to where a page may go: a public address, or the host and port
/// of one of the bank's own services. Anything else (this machine, its private and link-local networks, the
/// unspecified address, and any name that resolves only to them) is refused before a byte is sent to it.
///
/// It is a SOCKS 5 server on a loopback port that only the web engine is told of, on a thread of its own. The engine
/// hands it every connection with the name that the page asked for, unresolved, whatever the kind of request and
/// after every redirect; the relay resolves the name itself and connects to the address that it checked, so that a
/// name cannot stand for another address by the time it is reached.
class PageRelay {
public:
    /// Answers the addresses that a name stands for; called on the relay's thread, and answers there.
    using Resolve = std::function<void(const QString &name, QObject *context,
                                       std::function<void(const QList<QHostAddress> &)> found)>;

    /// What the relay did with a connection that a page asked for.
    enum class Outcome { relayed, refused, failed };

    /// Listens at once. Without `resolve`, names are resolved as the system resolves them.
    explicit PageRelay(Resolve resolve = {});
    ~PageRelay();
    Q_DISABLE_COPY_MOVE(PageRelay)

    /// The loopback port that it listens on; 0 when it could not listen.
    quint16 port() const;

    /// The bank's services, reached whatever their names stand for. May be called from any thread.
    void setBanksOwn(const QList<QUrl> &services);

    /// Hears, on the relay's thread, where each connection was asked to go and what became of it.
    void setObserver(std::function<void(const QString &host, quint16 port, Outcome outcome)> observer);

    class Server;

private:
    std::unique_ptr<QThread> m_thread;
    Server *m_server;
    quint16 m_port = 0;
};

}  // namespace kivra
