#include "net/net_fixture.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace kivra::test {
namespace {

using Pinning = NetFixture;

/// The way to every address that is not this machine's: a proxy on this machine that answers each request itself, so
/// that nothing leaves the machine, and writes down what reached it. It answers this machine's own requests too.
class Proxy : public QTcpServer {
public:
    Proxy()
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
        QNetworkProxyFactory::setApplicationProxyFactory(new Route(serverPort()));
    }
    ~Proxy() override { QNetworkProxyFactory::setApplicationProxyFactory(nullptr); }
    Q_DISABLE_COPY_MOVE(Proxy)

    int connections = 0;
    QByteArray received;  ///< Every byte that arrived.

private:
    /// Loopback addresses are reached directly, as a machine's own proxy settings usually have it.
    class Route : public QNetworkProxyFactory {
    public:
        explicit Route(quint16 port) : m_port(port) {}
        QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
        {
            if (const QHostAddress address(query.peerHostName()); !address.isNull() && address.isLoopback())
                return {QNetworkProxy::NoProxy};
            return {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_port)};
        }

    private:
        quint16 m_port;
    };

    void serve(QTcpSocket *socket)
    {
        ++connections;
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            const QByteArray arrived = socket->readAll();
            received += arrived;
            *request += arrived;
            if (!request->contains("\r\n\r\n"))
                return;
            const QByteArray body = R"({"answer":"ok"})";
            socket->write(request->startsWith("CONNECT ")
                              ? QByteArray("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                              : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// In every refused case the server must not see one byte of the request: the check runs before it is written.
TEST_F(Pinning, OnlyAVerifiedPathThroughAPinnedCertificateIsAccepted)
{
    CertificateAuthority stranger("Untrusted Root");
    const Certificate straightLeaf = authority.issueLeaf();
    const Certificate otherMiddle = authority.issueIntermediate("Another Intermediate");
    const Certificate untrustedLeaf = stranger.issueLeaf();
    const Certificate expired = authority.issueLeaf({.notBefore = QDateTime::currentDateTimeUtc().addDays(-30),
                                                     .notAfter = QDateTime::currentDateTimeUtc().addDays(-1)},
                                                    middle);
    const Certificate elsewhere =
        authority.issueLeaf({.commonName = "elsewhere.example", .hosts = {"elsewhere.example"}});
    struct Case {
        const char *name;
        bank::ServedChain chain;
        std::optional<QList<Certificate>> pins;  ///< None: the setting is empty.
        bool accepted;
        QString scheme = "https";
    };
    const Case cases[] = {
        {"leaf pinned", {leaf, {middle}}, {{leaf}}, true},
        {"intermediate pinned", {leaf, {middle}}, {{middle}}, true},
        {"root pinned, and not sent", {leaf, {middle}}, {{authority.root()}}, true},
        {"one of several names pinned", {leaf, {middle}}, {{stranger.root(), leaf}}, true},
        {"nothing pinned", {leaf, {middle}}, std::nullopt, true},
        {"trusted but unpinned", {leaf, {middle}}, {{stranger.root()}}, false},
        {"pinned but untrusted", {untrustedLeaf, {}}, {{untrustedLeaf}}, false},
        {"pinned but expired", {expired, {middle}}, {{expired}}, false},
        {"pinned but for another host", {elsewhere, {}}, {{elsewhere}}, false},
        {"pinned certificate appended to another trusted chain", {straightLeaf, {otherMiddle}}, {{otherMiddle}}, false},
        {"pinned, and the address is not https", {leaf, {middle}}, {{leaf}}, false, "http"},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.name);
        HttpsServer &server = serve(item.chain);
        server.on("", "/probe", [](const ReceivedRequest &) { return Reply{.body = R"({"answer":"ok"})"}; });
        Probe::base = server.url("").toString().replace("https:", item.scheme + ':');
        storeSettings({.sslCertPath = ""});
        if (item.pins)
            pin(*item.pins);
        if (!item.accepted)
            allowWarning("");  // Qt's own words about a certificate it does not trust.

        ProbeRouter router;
        Outcome<Answer> outcome;
        router.request(std::nullopt, std::nullopt, qApp, outcome.completion());
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(bool(*outcome.result), item.accepted);
        if (item.accepted) {
            EXPECT_THAT(server.received(), SizeIs(1));
            continue;
        }
        EXPECT_EQ(outcome.result->error().errorKind, std::nullopt);
        EXPECT_EQ(server.requestRecords(), 0);
        EXPECT_THAT(server.received(), IsEmpty());
    }
}

// The host must act on each of these, so the chat says each once for each host, and its request log says why.
TEST_F(Pinning, ARefusedCertificateAFailedPinAndAHostOutOfReachAreEachToldOnceForEachHost)
{
    allowWarning("");  // Qt's own words about a certificate it does not trust.
    CertificateAuthority stranger("Untrusted Root");
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QString("https://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    struct Case {
        const char *name;
        QString address;
        std::optional<QList<Certificate>> pins;
        QString why;
    };
    HttpsServer &untrusted = serve({stranger.issueLeaf(), {}});
    HttpsServer &unpinned = serve();
    const Case cases[] = {
        {"a certificate that the system does not trust", untrusted.url("").toString(), std::nullopt, "SSL"},
        {"a trusted certificate that is not pinned", unpinned.url("").toString(), {{stranger.root()}}, "pinned"},
        {"nobody listening", nobody, std::nullopt, "refused"},
    };
    qsizetype told = 0;
    for (const Case &item : cases) {
        SCOPED_TRACE(item.name);
        Probe::base = item.address;
        storeSettings({.sslCertPath = ""});
        if (item.pins)
            pin(*item.pins);
        for (int attempt = 0; attempt < 3; ++attempt) {
            ProbeRouter router;
            Outcome<Answer> outcome;
            router.request(std::nullopt, std::nullopt, qApp, outcome.completion());
            ASSERT_TRUE(waitFor(outcome));
            EXPECT_FALSE(*outcome.result);
        }
        const QStringList lines = consoleLog.filter("The chat cannot talk to");
        ASSERT_EQ(lines.size(), ++told);
        EXPECT_THAT(lines.last(), HasText(QUrl(item.address).host()));
        EXPECT_THAT(lines.last(), HasText(item.why));
        EXPECT_THAT(consoleLog.join('\n'), HasText("NO RESPONSE"));
    }
}

TEST_F(Pinning, NoReadablePinFileRefusesEveryServer)
{
    HttpsServer &server = serve();
    storeSettings({.sslCertPath = "missing,,also missing"});
    ProbeRouter router;
    Outcome<Answer> outcome;
    router.request(std::nullopt, std::nullopt, qApp, outcome.completion());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_FALSE(*outcome.result);
    EXPECT_GE(server.connections(), 1);
    EXPECT_EQ(server.requestRecords(), 0);
}

// The login token travels in the headers and bodies of the bank's requests: over plain http it goes nowhere but to
// this machine, where tests and stand-in banks run, whether or not certificates are pinned. A name is not this machine:
// by the time it is looked up, it may stand for any address.
TEST_F(Pinning, PlainHttpGoesOnlyToALoopbackAddressWhateverThePins)
{
    allowWarning("plain http");
    Proxy proxy;
    const QString port = QString::number(proxy.serverPort());
    struct Case {
        QString address;
        bool pinned;
        bool reaches;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port, false, true}, {"http://bank.example", false, false},
        {"http://bank.example", true, false},      {"http://localhost:" + port, false, false},
        {"http://10.1.2.3:" + port, false, false}, {"http://[::ffff:10.1.2.3]:" + port, false, false},
        {"http://127.0.0.1:" + port, true, false},  // Pins ask for https, on this machine too.
    };
    Probe::httpMethod = HTTPMethod::get;
    Probe::headers = {{"loginToken", "planted-token"}};
    for (const Case &item : cases) {
        SCOPED_TRACE(item.address.toStdString() + (item.pinned ? ", pinned" : ""));
        storeSettings({.sslCertPath = ""});
        if (item.pinned)
            pin({authority.root()});
        Probe::base = item.address;
        proxy.connections = 0;
        proxy.received.clear();

        ProbeRouter router;
        Outcome<Answer> outcome;
        router.request(std::nullopt, std::nullopt, qApp, outcome.completion());
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(bool(*outcome.result), item.reaches);
        EXPECT_EQ(proxy.received.contains("planted-token"), item.reaches);
        if (item.reaches)
            continue;
        EXPECT_EQ(proxy.connections, 0);
        if (!*outcome.result) {
            EXPECT_EQ(outcome.result->error().errorKind, std::nullopt);
        }
    }
    EXPECT_EQ(consoleLog.filter("plain http").size(), 1) << "said once";
}

// A host that pins nothing trusts every certificate authority of the system for its bank: the chat says so, once.
TEST_F(Pinning, WithoutPinsTheChatSaysOnceThatItTalksToTheBankWithoutThem)
{
    allowWarning("without pinned certificates");
    allowWarning("");  // Qt's own words about the proxy that refuses the tunnel.
    Proxy proxy;
    storeSettings({.sslCertPath = ""});
    HttpsServer &server = serve();
    server.on("", "/probe", [](const ReceivedRequest &) { return Reply{.body = R"({"answer":"ok"})"}; });
    struct Step {
        QString address;
        qsizetype said;  ///< How often the chat has said so by then.
    };
    const Step steps[] = {
        {server.url("").toString(), 0},  // This machine: nothing to say.
        {"https://bank.example", 1},
        {"https://bank.example", 1},
        {server.url("").toString(), 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.address.toStdString());
        Probe::base = step.address;
        ProbeRouter router;
        Outcome<Answer> outcome;
        router.request(std::nullopt, std::nullopt, qApp, outcome.completion());
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(bool(*outcome.result), !step.address.contains("bank.example"));
        EXPECT_EQ(consoleLog.filter("without pinned certificates").size(), step.said);
    }
    EXPECT_GT(proxy.connections, 0) << "the way to the bank's name";
    EXPECT_FALSE(proxy.received.contains(" /probe")) << "nothing but the tunnel's request";
}

}  // namespace
}  // namespace kivra::test
