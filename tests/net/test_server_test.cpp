/*
 * Drives an HTTPS server with real Qt clients over TLS and compares what it recorded with what was
 * sent. The fixture issues a leaf certificate from its own authority, and each client is given
 * that authority's root before it connects, so that the handshake can succeed. One test sends a
 * whole request, the other leaves after the handshake.
 */
#include "bank/tls/https_server.h"
#include "support/fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>

namespace kivra::test {
namespace {

using bank::CertificateAuthority;
using bank::HttpsServer;
using bank::ReceivedRequest;
using bank::Reply;

// The server that the network tests stand on: it must see exactly what arrives, and count what it cannot parse.
class TestServer : public Fixture {
protected:
    CertificateAuthority authority;
    // Members are built in declaration order: the authority has to exist before it issues the
    // leaf, and the leaf before the server takes it.
    bank::Certificate leaf = authority.issueLeaf();
    HttpsServer server{{leaf}};
    QNetworkAccessManager manager;

    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body = {})
    {
        // The root goes into a copy of the default configuration, so other connections of the
        // process do not come to trust it.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({QSslCertificate(authority.root().pem())});
        request.setSslConfiguration(tls);
        return manager.sendCustomRequest(request, verb, body);
    }
};

TEST_F(TestServer, RecordsTheRequestExactlyAsItWasSent)
{
    server.on("POST", "/upload", [](const ReceivedRequest &) { return Reply{.status = 201, .body = "made"}; });
    // "%2526" shows how often the query is decoded: raw it stays as it is, decoded once it is
    // "%26", and a second decoding would make it "&". The plus must not turn into a space.
    QNetworkRequest request(server.url("/upload?a=%2526&b=1+2"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=boundary");
    const QByteArray body = "--boundary\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--boundary--\r\n";
    QNetworkReply *reply = send(request, "POST", body);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));

    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), "made");
    ASSERT_THAT(server.received(), SizeIs(1));
    const ReceivedRequest received = server.received().front();
    EXPECT_EQ(received.path, "/upload");
    EXPECT_EQ(received.query, "a=%2526&b=1+2");
    EXPECT_THAT(received.queryItems(),
                ElementsAre(std::pair{QString("a"), QString("%26")}, std::pair{QString("b"), QString("1+2")}));
    EXPECT_EQ(received.header("content-type"), "multipart/form-data; boundary=boundary");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_GT(server.requestRecords(), 0);
    reply->deleteLater();
}

TEST_F(TestServer, CountsNoRequestWhenTheClientLeavesAfterTheHandshake)
{
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({QSslCertificate(authority.root().pem())});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted("127.0.0.1", server.port());
    // Nothing is written to the socket after this, so the connection is counted while the request
    // records stay at zero.
    ASSERT_TRUE(waitUntil([&] { return socket.isEncrypted(); }));
    socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));

    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.requestRecords(), 0);
    EXPECT_THAT(server.received(), IsEmpty());
}

}  // namespace
}  // namespace kivra::test
