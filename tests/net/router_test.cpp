/*
 * Sends requests through a router to a real HTTPS server and checks what arrives there, what
 * result comes back and what stays behind. Most tests plant a reply with answer(), set the static
 * fields of Probe and call send(), which waits for the completion. Those about time, cancelling
 * and lifetime call the router themselves, because they must act while the server still holds the
 * reply back. Waiting on the server's own counters tells them when a request is truly under way.
 */
#include "net/form_data_file.h"
#include "net/net_fixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QLocale>

namespace kivra::test {
namespace {

using namespace std::chrono_literals;
using Pair = std::pair<QString, QString>;

class RouterOverTls : public NetFixture {
protected:
    // Runs after the base constructor has reset Probe, so the address that serve() sets there
    // stays.
    HttpsServer &server = serve();
    ProbeRouter router;
    // The context that completions are tied to; once such an object dies, its requests call nobody
    // back.
    QObject owner;

    void answer(const Reply &reply)
    {
        // The handler outlives this call, so it keeps a copy of the reply.
        server.on("", "/probe", [reply](const ReceivedRequest &) { return reply; });
    }

    Outcome<Answer> send()
    {
        Outcome<Answer> outcome;
        router.request(std::nullopt, std::nullopt, &owner, outcome.completion());
        // If the wait fails, the test goes on and the returned outcome has no result, which is why
        // some callers check for one before they read it.
        EXPECT_TRUE(waitFor(outcome));
        return outcome;
    }
};

TEST_F(RouterOverTls, EachBodyKindArrivesAsTheServerReadsIt)
{
    answer({.body = R"({"answer":"ok"})"});
    const QJsonObject tricky{{"v", "x&y=z+w"}};
    const QJsonObject spaced{{"v", "a b/c"}};
    // The content holds a likely boundary, and the name a quote and a line break, each of which
    // could break the multipart format.
    const QJsonObject file = json::encode(FormDataFileModel{"%PDF\r\n--boundary", "a\"b\r\n.pdf"}).toObject();
    struct Case {
        const char *name;
        HTTPTask task;
        std::function<void(const ReceivedRequest &)> check;
    };
    const Case cases[] = {
        {"query, encoded twice",
         {HTTPTask::requestURL, spaced},
         [](const ReceivedRequest &got) {
             // The first encoding turns "a b/c" into a%20b%2Fc; the second turns each % into %25.
             EXPECT_EQ(got.query, "v=a%2520b%252Fc");
             EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
         }},
        {"query value that could cut itself",
         {HTTPTask::requestURL, tricky},
         [](const ReceivedRequest &got) {
             // Encoded too little, the value would split at its & into two items. The decoding
             // below undoes the second of the two layers.
             ASSERT_THAT(got.queryItems(), SizeIs(1));
             EXPECT_EQ(QUrl::fromPercentEncoding(got.queryItems().front().second.toUtf8()), "x&y=z+w");
         }},
        {"form",
         {HTTPTask::requestURLEncodedBody, {}, QJsonObject{{"v", "x&y=z+w"}, {"w", "a b"}}},
         [](const ReceivedRequest &got) {
             // A bare + in a form reads as a space, so this value comes back whole only if its +,
             // & and = were escaped.
             EXPECT_THAT(got.formItems(), ElementsAre(Pair{"v", "x&y=z+w"}, Pair{"w", "a b"}));
             EXPECT_TRUE(got.query.isEmpty());
         }},
        {"JSON",
         {HTTPTask::requestJSONBody, {}, QJsonObject{{"n", -1}, {"t", "嗨"}}},
         [](const ReceivedRequest &got) {
             // Compared as parsed objects, so neither spacing nor the order of the members
             // matters.
             EXPECT_EQ(QJsonDocument::fromJson(got.body).object(), (QJsonObject{{"n", -1}, {"t", "嗨"}}));
             EXPECT_EQ(got.header("Content-Type"), "application/json");
         }},
        {"query and JSON",
         {HTTPTask::requestURLJSONBody, QJsonObject{{"token", "t"}}, QJsonObject{{"n", 1}}},
         [](const ReceivedRequest &got) {
             EXPECT_EQ(got.query, "token=t");
             EXPECT_EQ(QJsonDocument::fromJson(got.body).object(), (QJsonObject{{"n", 1}}));
             EXPECT_EQ(got.header("Content-Type"), "application/json");
         }},
        {"form data",
         {HTTPTask::requestFormDataBody, {}, QJsonObject{{"files", QJsonArray{file}}}},
         [](const ReceivedRequest &got) {
             const QByteArray type = got.header("Content-Type");
             ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=boundary")) << type.toStdString();
             EXPECT_NE(type, "multipart/form-data; boundary=boundary");  // The file holds "--boundary".
             const QByteArray boundary = type.mid(type.indexOf('=') + 1);
             // The quote becomes %22 and the line break %0D%0A, so neither can end the quoted name
             // or begin another header. The content itself goes unchanged.
             EXPECT_THAT(got.body, HasText("name=\"files\"; filename=\"a%22b%0D%0A.pdf\"\r\n"
                                           "Content-Type: application/pdf\r\n\r\n%PDF\r\n--boundary\r\n--" +
                                           boundary + "--\r\n"));
         }},
        {"no parameters",
         {HTTPTask::request},
         [](const ReceivedRequest &got) {
             EXPECT_EQ(got.header("Content-Type"), "application/json");
             EXPECT_TRUE(got.body.isEmpty());
         }},
    };
    // The cases that check the content type expect the one of their task, so this text/plain must
    // lose to it, while X-Extra must get through.
    Probe::headers = {{"Content-Type", "text/plain"}, {"X-Extra", "1"}};
    for (const Case &item : cases) {
        SCOPED_TRACE(item.name);
        // Forgets the case before, so that exactly one received request belongs to this one.
        server.clear();
        Probe::nextTask = item.task;
        const Outcome<Answer> outcome = send();
        ASSERT_TRUE(outcome.result && *outcome.result) << outcome.result->error().message.toStdString();
        EXPECT_EQ((*outcome.result)->answer, "ok");
        ASSERT_THAT(server.received(), SizeIs(1));
        EXPECT_EQ(server.received().front().method, "POST");
        EXPECT_EQ(server.received().front().path, "/probe");
        EXPECT_EQ(server.received().front().header("X-Extra"), "1");
        item.check(server.received().front());
    }
}

TEST_F(RouterOverTls, StatusesMapToTheirKinds)
{
    using enum NetworkErrorKind;
    // The rows stand at the edges: 200 and 299 succeed, 401 and 500 share a kind, 501 and 599 the
    // next, 600 has its own and 601 is a plain failure again.
    const std::pair<int, std::optional<NetworkErrorKind>> table[] = {
        {200, std::nullopt},        {299, std::nullopt}, {304, failed},     {400, failed},   {401, authenticationError},
        {500, authenticationError}, {501, badRequest},   {599, badRequest}, {600, outdated}, {601, failed},
    };
    for (const auto &[status, kind] : table) {
        SCOPED_TRACE(status);
        // The body is a good one in each round, so the status alone decides.
        answer({.status = status, .body = R"({"answer":"ok"})"});
        const Outcome<Answer> outcome = send();
        ASSERT_TRUE(outcome.result);
        if (!kind) {
            EXPECT_TRUE(*outcome.result);
            continue;
        }
        ASSERT_FALSE(*outcome.result);
        // Compares the whole error, so its message must be empty too.
        EXPECT_EQ(outcome.result->error(), (NetworkError{{}, kind}));
    }
}

TEST_F(RouterOverTls, AnEmptyOrUnreadableBodyIsAnError)
{
    // A 204 is within the range of success; it is the missing body that makes the error.
    answer({.status = 204});
    Outcome<Answer> outcome = send();
    EXPECT_EQ(outcome.result->error(), (NetworkError{{}, NetworkErrorKind::noData}));

    // Valid JSON, but a number where the field is a string; the message must name that field.
    answer({.body = R"({"answer":1})"});
    outcome = send();
    EXPECT_EQ(outcome.result->error().errorKind, NetworkErrorKind::parseError);
    EXPECT_THAT(outcome.result->error().message, HasText("answer"));
}

TEST_F(RouterOverTls, AnAddressThatIsNoURLFailsAtOnce)
{
    Probe::base = "";
    Outcome<Answer> outcome;
    router.request(std::nullopt, std::nullopt, &owner, outcome.completion());
    // There is no wait before this: the completion runs inside request() itself, so a caller must
    // be ready for it before that returns.
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result->error().errorKind, NetworkErrorKind::encodingFailed);
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(RouterOverTls, FortySecondsWithoutProgressTimeOutInEveryLocale)
{
    answer({.body = R"({"answer":"late"})", .delay = 60s});
    // The same Chinese message is expected under both locales, so it must not depend on the
    // default one.
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::Chinese, QLocale::Taiwan)}) {
        QLocale::setDefault(locale);
        Outcome<Answer> outcome;
        // The first round's reply, held back for 60 seconds, may still count as busy, so the
        // second round waits for more than this, not for a fixed number.
        const int before = server.busy();
        router.request(std::nullopt, std::nullopt, &owner, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return server.busy() > before; }));
        // One second short of the limit nothing may be called; the next second makes it 40. The
        // server's 60 seconds keep a reply from coming first.
        advance(39s);
        pumpEvents();
        EXPECT_EQ(outcome.calls, 0);
        advance(1s);
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(outcome.result->error().errorKind, std::nullopt);
        EXPECT_THAT(outcome.result->error().message, HasText("要求逾時"));
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(RouterOverTls, ACancelledRequestSaysSoAndIsNoTimeOut)
{
    answer({.body = R"({"answer":"late"})", .delay = 60s});
    Outcome<Answer> outcome;
    router.request(std::nullopt, std::nullopt, &owner, outcome.completion());
    // Cancels only once the server has the request, so that it is one in flight.
    ASSERT_TRUE(waitUntil([&] { return server.busy() == 1; }));
    router.cancel();
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.result->error().errorKind, std::nullopt);
    EXPECT_THAT(outcome.result->error().message, HasText("Failed to convert response to HTTPURLResponse"));
    EXPECT_THAT(outcome.result->error().message, HasText("cancelled"));
    EXPECT_THAT(outcome.result->error().message, Not(HasText("要求逾時")));
}

TEST_F(RouterOverTls, OverlappingRequestsBothCompleteAndCancelStopsOnlyTheLatest)
{
    server.on("", "/probe", [](const ReceivedRequest &request) {
        // The first reply is slow enough for the two requests to overlap; the second is so slow
        // that only the cancel can end it in time.
        return request.query == "n=1" ? Reply{.body = R"({"answer":"first"})", .delay = 300ms}
                                      : Reply{.body = R"({"answer":"second"})", .delay = 60s};
    });
    Outcome<Answer> first;
    Outcome<Answer> second;
    Probe::nextTask = {HTTPTask::requestURL, {{"n", "1"}}};
    router.request(std::nullopt, std::nullopt, &owner, first.completion());
    // Changing the task here does not touch the first request, which has already taken its own.
    Probe::nextTask = {HTTPTask::requestURL, {{"n", "2"}}};
    router.request(std::nullopt, std::nullopt, &owner, second.completion());
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 2; }));
    router.cancel();

    ASSERT_TRUE(waitFor(first));
    ASSERT_TRUE(waitFor(second));
    EXPECT_EQ((*first.result)->answer, "first");
    EXPECT_THAT(second.result->error().message, HasText("cancelled"));
    EXPECT_EQ(server.connections(), 2);  // No connection is shared.
}

TEST_F(RouterOverTls, NothingIsCalledBackWhenTheOwnerOrTheRouterDies)
{
    answer({.body = R"({"answer":"late"})", .delay = 200ms});
    Outcome<Answer> outcome;
    {
        QObject dying;
        router.request(std::nullopt, std::nullopt, &dying, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return server.busy() == 1; }));
    }
    auto orphaned = std::make_unique<ProbeRouter>();
    // The same outcome serves both requests, so one count at the end covers both.
    orphaned->request(std::nullopt, std::nullopt, &owner, outcome.completion());
    // Counts what has arrived in all, since the first request alone could already keep the server
    // busy.
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 2; }));
    orphaned.reset();

    // This line shows that a reply came and found its router gone. Without these waits, a count of
    // zero could just mean that it was read too early.
    ASSERT_TRUE(waitUntil([&] { return consoleLog.contains("When Router nil here must just return."); }));
    ASSERT_TRUE(waitUntil([&] { return server.busy() == 0; }));
    pumpEvents();
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(RouterOverTls, CookiesAreSharedBetweenRequestsAndConnectionsAreNot)
{
    server.on("", "/probe", [](const ReceivedRequest &request) {
        return request.header("Cookie").isEmpty()
                   ? Reply{.body = R"({"answer":"set"})", .headers = {{"Set-Cookie", "visit=1; Path=/"}}}
                   : Reply{.body = R"({"answer":")" + request.header("Cookie") + "\"}"};
    });
    send();
    ProbeRouter another;
    Outcome<Answer> outcome;
    another.request(std::nullopt, std::nullopt, &owner, outcome.completion());
    ASSERT_TRUE(waitFor(outcome));
    // The server echoes the whole Cookie header, so the second router sent this cookie and no
    // other.
    EXPECT_EQ((*outcome.result)->answer, "visit=1");
    EXPECT_EQ(server.connections(), 2);
}

int count(const QString &folder, const std::function<bool(const QFileInfo &)> &matches = {})
{
    int found = 0;
    // The System filter is needed for sockets(): its links point to no real file, and the listing
    // would leave them out.
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        found += !matches || matches(entry);
    return found;
}

int threads()
{
    return count("/proc/self/task");
}

int sockets()
{
    // Looks anywhere in the target, because Qt puts the link's folder before a relative one such
    // as "socket:[123]".
    return count("/proc/self/fd", [](const QFileInfo &entry) { return entry.symLinkTarget().contains("socket:"); });
}

TEST_F(RouterOverTls, FinishedRequestsLeaveNoThreadOrSocketBehind)
{
    answer({.body = R"({"answer":"ok"})"});
    send();  // Qt starts what it keeps for the whole process.
    pumpEvents();
    const int threadsBefore = threads();
    const int socketsBefore = sockets();
    for (int round = 0; round < 3; ++round)
        send();
    // Threads and sockets may end a little after the completion, hence the wait; fewer than before
    // is fine too.
    EXPECT_TRUE(waitUntil(
        [&] {
            pumpEvents();
            return threads() <= threadsBefore && sockets() <= socketsBefore;
        },
        10s))
        << threads() << " threads, " << sockets() << " sockets";
}

TEST_F(RouterOverTls, ARedirectToAnotherOriginIsNotFollowed)
{
    HttpsServer &elsewhere = serve();
    // The second serve() pointed the probe at its own server; this points it back to the one that
    // redirects.
    Probe::base = server.url("").toString();
    elsewhere.on("", "/probe", [](const ReceivedRequest &) { return Reply{.body = R"({"answer":"moved"})"}; });
    answer({.status = 302, .headers = {{"Location", elsewhere.url("/probe", "localhost").toEncoded()}}});
    const Outcome<Answer> outcome = send();
    ASSERT_FALSE(*outcome.result);
    // Not even a connection was opened there, so nothing of the request can have reached it.
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(RouterOverTls, TheLogHoldsNoTokenNoBodyAndNoMaskedValue)
{
    deployment().appChannelToken = "0123456789abcdef0123.0123456789ab";
    Probe::route = deployment().appChannelToken + "/api/";
    Probe::headers = {{"loginToken", "secret-login"}};
    Probe::nextTask = {HTTPTask::requestURLJSONBody, {{"token", "secret-query"}}, {{"password", "secret-body"}}};
    server.on("", "/" + Probe::route.toLatin1(),
              [](const ReceivedRequest &) { return Reply{.body = R"({"answer":"secret-reply"})"}; });
    const Outcome<Answer> outcome = send();
    ASSERT_TRUE(*outcome.result);
    const QString log = consoleLog.join('\n');
    // Shows that the request and its reply were logged at all; an empty log would pass the checks
    // below.
    EXPECT_THAT(log, HasText("REQUEST"));
    EXPECT_THAT(log, HasText("RESPONSE"));
    // The first word is in the planted header, query, body and reply; the second occurs in both
    // halves of the token.
    for (const char *secret : {"secret", "0123456789ab"})
        EXPECT_THAT(log, Not(HasText(secret))) << log.toStdString();
    // Only the log hides the value: the server still gets it whole.
    EXPECT_EQ(server.received().front().header("loginToken"), "secret-login");
}

}  // namespace
}  // namespace kivra::test
