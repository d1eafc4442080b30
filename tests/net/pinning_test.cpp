#include "net/net_fixture.h"

#include <QCoreApplication>

namespace kivra::test {
namespace {

using Pinning = NetFixture;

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

}  // namespace
}  // namespace kivra::test
