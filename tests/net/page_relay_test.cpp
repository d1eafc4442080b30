/*
 * Plays the web engine towards a relay and checks which destinations it refuses and that it
 * carries bytes for the bank's service. Each ask() uses a socket of its own and returns the
 * relay's code; names are looked up in a fixed table, and an observer writes down the outcomes.
 * The refused hosts come first, then the one allowed service, with a ping and a pong through it.
 */
#include "net/page_relay.h"
#include "support/fixture.h"

#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace kivra::test {
namespace {

using Outcome = PageRelay::Outcome;

/// A name service of the test's own: no name is looked up on the network.
const QHash<QString, QList<QHostAddress>> names{
    {"intranet.bank.test", {QHostAddress("10.20.30.40")}},
    {"metadata.test", {QHostAddress("169.254.169.254")}},
    {"router.test", {QHostAddress("192.168.1.1")}},
    {"office.test", {QHostAddress("172.16.5.4")}},
    {"v6.test", {QHostAddress("fc00::7"), QHostAddress("fe80::1")}},
    {"this-machine.test", {QHostAddress("127.0.0.1"), QHostAddress("::1")}},
    {"services.bank.test", {QHostAddress("127.0.0.1")}},
};

/// Asks the relay for a connection as the web engine does, and answers the relay's reply code.
std::optional<int> ask(quint16 relayPort, const QString &host, quint16 port, QTcpSocket &socket)
{
    socket.connectToHost(QHostAddress::LocalHost, relayPort);
    if (!socket.waitForConnected(5000))
        return std::nullopt;
    // A literal address travels as text too, in the place of a name. The length has one byte, so a
    // host may have at most 255 characters.
    const QByteArray name = host.toLatin1();
    // The length is given because the bytes hold zeros, at which a plain string would end.
    QByteArray request("\x05\x01\x00\x05\x01\x00\x03", 7);
    request += char(name.size()) + name;
    // High byte first: port 443 would go as 1 and 187.
    request += char(port >> 8);
    request += char(port & 0xff);
    socket.write(request);
    QByteArray reply;
    if (!waitUntil(
            [&] {
                reply += socket.readAll();
                // A connection that closes early ends the wait too, and a reply under twelve bytes
                // gives no code at all.
                return reply.size() >= 12 || socket.state() == QAbstractSocket::UnconnectedState;
            },
            10s) ||
        reply.size() < 12)
        return std::nullopt;
    return int(reply[3]);
}

TEST(PageRelay, NamesAndAddressesOfThisMachineOrItsNetworkAreRefusedBeforeAnyConnectionWhileTheBanksAreRelayed)
{
    QTcpServer bankService;
    ASSERT_TRUE(bankService.listen(QHostAddress::LocalHost));
    QByteArray heardByBank;
    QObject::connect(&bankService, &QTcpServer::newConnection, &bankService, [&] {
        QTcpSocket *socket = bankService.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            heardByBank += socket->readAll();
            socket->write("pong");
        });
    });
    // Answers through the context's event loop, not from within the lookup; a name outside the
    // table gets an empty list.
    PageRelay relay([](const QString &name, QObject *context, auto found) {
        QMetaObject::invokeMethod(
            context, [found, addresses = names.value(name)] { found(addresses); }, Qt::QueuedConnection);
    });
    ASSERT_NE(relay.port(), 0);
    const quint16 bankPort = bankService.serverPort();
    relay.setBanksOwn({QUrl(u"https://services.bank.test:%1/flow"_qs.arg(bankPort))});
    QMutex mutex;
    QStringList outcomes;
    relay.setObserver([&](const QString &host, quint16 port, Outcome outcome) {
        const QMutexLocker lock(&mutex);
        outcomes << u"%1:%2 %3"_qs.arg(host).arg(port).arg(outcome == Outcome::relayed   ? "relayed"
                                                           : outcome == Outcome::refused ? "refused"
                                                                                         : "failed");
    });

    constexpr int notAllowed = 2;
    const QStringList refused{"intranet.bank.test", "metadata.test", "router.test", "office.test", "v6.test",
                              "this-machine.test", "10.1.2.3", "169.254.169.254", "192.168.0.1", "172.16.0.1",
                              "fc00::1", "fe80::1", "0.0.0.0", "127.0.0.1", "::1", "::ffff:127.0.0.1",
                              // The bank's name at another port is not one of its services.
                              "services.bank.test"};
    for (const QString &host : refused) {
        QTcpSocket socket;
        EXPECT_EQ(ask(relay.port(), host, host == "services.bank.test" ? bankPort + 1 : 80, socket), notAllowed)
            << host.toStdString();
    }
    {
        // The lock ends with this block: held any longer, it would keep the observer from noting
        // the next outcome.
        const QMutexLocker lock(&mutex);
        EXPECT_EQ(outcomes.size(), refused.size());
        // This holds for an empty list as well, so the size is checked first.
        EXPECT_TRUE(std::ranges::all_of(outcomes, [](const QString &line) { return line.endsWith(" refused"); }))
            << outcomes.join(", ").toStdString();
        outcomes.clear();
    }

    QTcpSocket socket;
    EXPECT_EQ(ask(relay.port(), "services.bank.test", bankPort, socket), 0);
    socket.write("ping");
    QByteArray answer;
    EXPECT_TRUE(waitUntil([&] {
        answer += socket.readAll();
        return answer == "pong";
    }));
    // Exactly the ping: nothing of the request to the relay reaches the service.
    EXPECT_EQ(heardByBank, "ping");
    const QMutexLocker lock(&mutex);
    EXPECT_EQ(outcomes, QStringList{u"services.bank.test:%1 relayed"_qs.arg(bankPort)});
}

}  // namespace
}  // namespace kivra::test
