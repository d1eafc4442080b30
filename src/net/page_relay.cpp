/*
 * Relays TCP connections for SOCKS 5 clients. The server makes one Tunnel per connection, which
 * parses the greeting and the request, decides by address whether the target may be reached, then
 * connects and copies bytes both ways. Tunnels run on the relay's thread and keep their state to
 * themselves, while the service list and the observer are shared with other threads under the
 * server's mutex. Construction and destruction block on calls into that thread, where the sockets
 * live.
 */
#include "net/page_relay.h"

#include "net/reachable_address.h"

#include <QHostInfo>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace kivra {

namespace {

/// What one direction of a connection holds at most while the other end is slow to take it.
constexpr qint64 bufferedBytes = 1024 * 1024;
/// The longest request that a client may send before it is answered: a name of 255 bytes and its frame.
constexpr qsizetype longestRequest = 4 + 1 + 255 + 2;

namespace socks {
constexpr char version = 5;
constexpr char noAuthentication = 0;
constexpr char noAcceptableMethod = char(0xff);
constexpr char connect = 1;
constexpr char ipv4 = 1;
constexpr char name = 3;
constexpr char ipv6 = 4;
constexpr char succeeded = 0;
constexpr char notAllowed = 2;
constexpr char hostUnreachable = 4;
constexpr char connectionRefused = 5;
constexpr char commandNotSupported = 7;
constexpr char addressNotSupported = 8;
}  // namespace socks

}  // namespace

// m_mutex guards m_banksOwn and m_observer, which other threads may set while tunnels read them;
// m_resolve is fixed at construction and read without it.
class PageRelay::Server final : public QTcpServer {
public:
    Server(Resolve resolve) : m_resolve(std::move(resolve))
    {
        if (!m_resolve) {
            m_resolve = [](const QString &name, QObject *context,
                           std::function<void(const QList<QHostAddress> &)> found) {
                // With the tunnel as context, Qt runs the callback on the tunnel's thread and
                // drops it if the tunnel is gone by then.
                QHostInfo::lookupHost(name, context,
                                      [found = std::move(found)](const QHostInfo &info) { found(info.addresses()); });
            };
        }
    }

    quint16 start()
    {
        listen(QHostAddress::LocalHost);
        return serverPort();
    }

    void setBanksOwn(const QList<QUrl> &services)
    {
        const QMutexLocker lock(&m_mutex);
        m_banksOwn = services;
    }

    void setObserver(std::function<void(const QString &, quint16, Outcome)> observer)
    {
        const QMutexLocker lock(&m_mutex);
        m_observer = std::move(observer);
    }

    bool isBanksOwn(const QString &host, quint16 port) const
    {
        QUrl asked;
        asked.setScheme("http");
        asked.setHost(host);
        // The explicit port outweighs the scheme's default, so port 443 matches an https service
        // that names no port.
        asked.setPort(port);
        const QMutexLocker lock(&m_mutex);
        return isServiceAddress(asked, m_banksOwn);
    }

    void tell(const QString &host, quint16 port, Outcome outcome) const
    {
        // Called on a copy, outside the lock: an observer that sets a new observer or service list
        // would otherwise deadlock on the mutex.
        std::function<void(const QString &, quint16, Outcome)> observer;
        {
            const QMutexLocker lock(&m_mutex);
            observer = m_observer;
        }
        if (observer)
            observer(host, port, outcome);
    }

    const Resolve &resolver() const { return m_resolve; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Resolve m_resolve;
    mutable QMutex m_mutex;
    QList<QUrl> m_banksOwn;
    std::function<void(const QString &, quint16, Outcome)> m_observer;
};

namespace {

/// One connection of the engine: first its SOCKS request, then the bytes both ways.
class Tunnel final : public QObject {
public:
    Tunnel(qintptr descriptor, PageRelay::Server &server);

private:
    enum class Stage { greeting, request, deciding, relaying };

    void readClient();
    bool readGreeting();
    bool readRequest();
    void decide(const QString &host, quint16 port);
    void reach(const QString &host, const QHostAddress &address, quint16 port);
    void answer(char reply);
    void refuse(char reply, const QString &host, quint16 port, PageRelay::Outcome outcome);
    static void pump(QTcpSocket &from, QTcpSocket &to);
    void end();
    void leaveOnceClosed();

    PageRelay::Server &m_server;
    QTcpSocket *m_client;
    QTcpSocket *m_target = nullptr;
    // Handshake bytes not yet parsed; after the request, payload that came early with it.
    QByteArray m_read;
    Stage m_stage = Stage::greeting;
    bool m_isEnding = false;
};

Tunnel::Tunnel(qintptr descriptor, PageRelay::Server &server)
    : QObject(&server), m_server(server), m_client(new QTcpSocket(this))
{
    m_client->setSocketDescriptor(descriptor);
    m_client->setReadBufferSize(bufferedBytes);
    connect(m_client, &QTcpSocket::readyRead, this, &Tunnel::readClient);
    connect(m_client, &QTcpSocket::disconnected, this, &Tunnel::end);
}

void Tunnel::readClient()
{
    if (m_stage == Stage::relaying) {
        pump(*m_client, *m_target);
        return;
    }
    if (m_stage == Stage::deciding)
        return;  // A client waits for the answer; what it sends early is kept until the target is reached.
    // Caps m_read at 262 bytes, which just holds a request with a 255-byte name; anything beyond
    // stays in the socket.
    m_read += m_client->read(longestRequest - m_read.size());
    if (m_stage == Stage::greeting && !readGreeting())
        return;
    if (m_stage == Stage::request)
        readRequest();
}

bool Tunnel::readGreeting()
{
    // The second byte counts the methods that follow: with 2 there, 4 bytes must have arrived
    // before anything is taken.
    if (m_read.size() < 2 || m_read.size() < 2 + quint8(m_read[1]))
        return false;
    const QByteArray methods = m_read.mid(2, quint8(m_read[1]));
    m_read.remove(0, 2 + methods.size());
    if (methods.isEmpty() || !methods.contains(socks::noAuthentication)) {
        m_client->write(QByteArray(1, socks::version) + socks::noAcceptableMethod);
        end();
        return false;
    }
    m_client->write(QByteArray(1, socks::version) + socks::noAuthentication);
    m_stage = Stage::request;
    return true;
}

bool Tunnel::readRequest()
{
    if (m_read.size() < 5)
        return false;
    if (m_read[0] != socks::version || m_read[1] != socks::connect) {
        answer(socks::commandNotSupported);
        end();
        return false;
    }
    QString host;
    // Each address case waits for the whole address and port, leaving m_read untouched, then moves
    // the offset to the port. The name "a.io" needs 4 + 1 + 4 + 2 = 11 bytes and has its port at
    // 9.
    qsizetype at = 4;
    switch (m_read[3]) {
    case socks::ipv4:
        if (m_read.size() < at + 4 + 2)
            return false;
        host = QHostAddress(qFromBigEndian<quint32>(m_read.constData() + at)).toString();
        at += 4;
        break;
    case socks::ipv6: {
        if (m_read.size() < at + 16 + 2)
            return false;
        host = QHostAddress(reinterpret_cast<const quint8 *>(m_read.constData() + at)).toString();
        at += 16;
        break;
    }
    case socks::name: {
        const int length = quint8(m_read[4]);
        if (m_read.size() < at + 1 + length + 2)
            return false;
        host = QString::fromLatin1(m_read.mid(at + 1, length));
        at += 1 + length;
        break;
    }
    default:
        answer(socks::addressNotSupported);
        end();
        return false;
    }
    const quint16 port = qFromBigEndian<quint16>(m_read.constData() + at);
    m_read.remove(0, at + 2);
    // Without its brackets an IPv6 literal parses as an address in decide, instead of being looked
    // up as a name.
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    // Set before decide, because a refusal may come from within that call, and reach's error
    // handler tells by this stage whether a reply is still owed.
    m_stage = Stage::deciding;
    decide(host, port);
    return true;
}

void Tunnel::decide(const QString &host, quint16 port)
{
    const bool isBanksOwn = m_server.isBanksOwn(host, port);
    if (const QHostAddress literal(host); !literal.isNull()) {
        if (isBanksOwn || isPublicAddress(literal))
            reach(host, literal, port);
        else
            refuse(socks::notAllowed, host, port, PageRelay::Outcome::refused);
        return;
    }
    m_server.resolver()(host, this, [this, host, port, isBanksOwn](const QList<QHostAddress> &addresses) {
        // The bank's own service is reached wherever its name points, as the chat's own requests reach it.
        const auto reachable = isBanksOwn ? addresses.begin() : std::ranges::find_if(addresses, isPublicAddress);
        // For an empty list the iterator is the end as well, so the branches below split a name
        // without addresses, failed, from one with only non-public addresses, refused.
        if (reachable != addresses.end())
            reach(host, *reachable, port);
        else if (addresses.isEmpty())
            refuse(socks::hostUnreachable, host, port, PageRelay::Outcome::failed);
        else
            refuse(socks::notAllowed, host, port, PageRelay::Outcome::refused);
    });
}

void Tunnel::reach(const QString &host, const QHostAddress &address, quint16 port)
{
    m_target = new QTcpSocket(this);
    m_target->setReadBufferSize(bufferedBytes);
    connect(m_target, &QTcpSocket::connected, this, [this, host, port] {
        // From here on an error ends the tunnel instead of sending a second reply. The success
        // reply must be queued before any target bytes, or the client would read those as the
        // reply.
        m_stage = Stage::relaying;
        answer(socks::succeeded);
        m_server.tell(host, port, PageRelay::Outcome::relayed);
        if (!m_read.isEmpty())
            m_target->write(std::exchange(m_read, {}));
        connect(m_target, &QTcpSocket::readyRead, this, [this] { pump(*m_target, *m_client); });
        connect(m_target, &QTcpSocket::bytesWritten, this, [this] { pump(*m_client, *m_target); });
        connect(m_client, &QTcpSocket::bytesWritten, this, [this] { pump(*m_target, *m_client); });
        connect(m_target, &QTcpSocket::disconnected, this, &Tunnel::end);
        // Bytes that came in before these connections were made raise no new readyRead, so both
        // directions are pumped once here.
        pump(*m_client, *m_target);
        pump(*m_target, *m_client);
    });
    connect(m_target, &QTcpSocket::errorOccurred, this, [this, host, port] {
        if (m_stage == Stage::deciding)
            refuse(socks::connectionRefused, host, port, PageRelay::Outcome::failed);
        else
            end();
    });
    m_target->connectToHost(address, port);
}

void Tunnel::answer(char reply)
{
    // The address that it is bound to tells a client nothing that it needs.
    const char frame[] = {socks::version, reply, 0, socks::ipv4, 0, 0, 0, 0, 0, 0};
    m_client->write(frame, sizeof frame);
}

void Tunnel::refuse(char reply, const QString &host, quint16 port, PageRelay::Outcome outcome)
{
    answer(reply);
    m_server.tell(host, port, outcome);
    end();
}

void Tunnel::pump(QTcpSocket &from, QTcpSocket &to)
{
    // Stops at 1 MiB queued in the receiver: with 1,000,000 bytes waiting, at most 48,576 more are
    // read. The rest stays in the sender's buffer until bytesWritten brings pump back.
    while (from.bytesAvailable() > 0 && to.bytesToWrite() < bufferedBytes)
        to.write(from.read(bufferedBytes - to.bytesToWrite()));
}

void Tunnel::end()
{
    // Both sockets' signals lead here, and disconnectFromHost below can raise one while this runs;
    // only the first call does the work.
    if (std::exchange(m_isEnding, true))
        return;
    // What one end sent before the other left still reaches it; each end closes once that has gone out.
    if (m_target && m_stage == Stage::relaying) {
        pump(*m_client, *m_target);
        pump(*m_target, *m_client);
    }
    for (QTcpSocket *socket : {m_client, m_target}) {
        if (socket) {
            connect(socket, &QTcpSocket::disconnected, this, &Tunnel::leaveOnceClosed);
            socket->disconnectFromHost();
        }
    }
    leaveOnceClosed();
}

// A missing target counts as closed, so a tunnel refused before it connected leaves with its
// client alone.
void Tunnel::leaveOnceClosed()
{
    const auto isClosed = [](const QTcpSocket *socket) {
        return !socket || socket->state() == QAbstractSocket::UnconnectedState;
    };
    if (isClosed(m_client) && isClosed(m_target))
        deleteLater();
}

}  // namespace

void PageRelay::Server::incomingConnection(qintptr descriptor)
{
    // Owned by the server as its parent; it deletes itself earlier once both its ends are closed.
    new Tunnel(descriptor, *this);
}

// The server has no parent, as moveToThread requires. The thread must run before the blocking
// call, which would otherwise never return; that call has listening done on the relay's thread and
// m_port set before anyone can read it.
PageRelay::PageRelay(Resolve resolve) : m_thread(std::make_unique<QThread>()), m_server(new Server(std::move(resolve)))
{
    m_thread->setObjectName("kivra page relay");
    m_server->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(
        m_server, [this] { m_port = m_server->start(); }, Qt::BlockingQueuedConnection);
}

// Deletes the server, and its tunnels as children, on the thread that their sockets belong to, and
// only then stops that thread. Destroying the relay from its own thread, as from an observer,
// would deadlock.
PageRelay::~PageRelay()
{
    QMetaObject::invokeMethod(
        m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

quint16 PageRelay::port() const
{
    return m_port;
}

void PageRelay::setBanksOwn(const QList<QUrl> &services)
{
    m_server->setBanksOwn(services);
}

void PageRelay::setObserver(std::function<void(const QString &host, quint16 port, Outcome outcome)> observer)
{
    m_server->setObserver(std::move(observer));
}

}  // namespace kivra
