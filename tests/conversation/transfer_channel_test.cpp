/*
 * Checks the channel that polls the bank for messages and sends the customer's. A timer asks for
 * messages; a new one is saved, shown through envelopeReceived and acknowledged, while failures
 * come as signals that Channel counts. Two kinds of time are at work: advance() moves the clock
 * behind timers and time limits, while waitUntil() and pumpFor() let real requests and replies
 * through. A test therefore moves the clock first and then waits for the traffic this causes.
 */
#include "conversation/transfer_channel.h"
#include "support/bank_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::test {
namespace {

using bank::Fault;

/// The channel of a running chat, and what it said to the chat.
class Channel : public BankFixture {
public:
    Channel()
    {
        session.start();
        history.checkHadHistory();
        QObject::connect(&channel, &TransferChannel::envelopeReceived, [this](const TransferGetMsg::Content &shown) {
            envelopes << shown.content.value(0).text.value_or("-");
        });
        QObject::connect(&channel, &TransferChannel::sendFailed, [this] { ++failures; });
        QObject::connect(&channel, &TransferChannel::sessionStartFailed, [this] { ++startFailures; });
        bank->setBot(false);
    }

    static QJsonObject text(const QString &words)
    {
        return {{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", words}}}}};
    }

    /// One tick of the poll, with its reply and what follows it.
    void tick()
    {
        // Counted before the clock moves, so that the wait below is for the poll of this tick and
        // not an earlier one.
        const qsizetype before = requestsTo("/flow/getMsg");
        advance(TransferChannel::pollInterval);
        EXPECT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") > before; }));
        EXPECT_TRUE(waitUntil([&] { return !bank->received("/flow/getMsg").isEmpty(); }));
        settleReplies();
        // Runs the work scheduled after the reply, which needs the clock and not just events.
        advance(1s);
    }

    /// Lets the replies in flight arrive.
    void settleReplies() { pumpFor(300ms); }

    ChatSession session;
    ChatHistory history;
    TransferChannel channel{session, history};
    QStringList envelopes;
    int failures = 0;
    int startFailures = 0;
};

TEST_F(Channel, ARepeatedMessageIsAcknowledgedAgainButShownAndSavedOnce)
{
    bank->deliver(text("您好"), {.msgId = "m1", .times = 2});
    channel.beginRetryTimer();
    tick();
    tick();
    tick();
    // The first tick brings the message and the second its repeat. The repeat is acknowledged as
    // well, but it adds nothing to the chat or to the history.
    EXPECT_THAT(bank->acknowledged(), ElementsAre("m1", "m1"));
    EXPECT_THAT(envelopes, ElementsAre("您好"));
    ASSERT_THAT(history.getMessages().value_or(QList<TransferGetMsg::Content>{}), SizeIs(1));
    // The saved copy is marked as history, which sets it apart from a live message.
    EXPECT_EQ(history.getMessages()->first().content.value(0).isHistory, true);
}

TEST_F(Channel, OnlyOnePollIsInFlightEvenWhenTheTimerIsRestarted)
{
    // Holds back the reply, so that the first poll is still open when the timer is restarted and
    // two more intervals pass.
    bank->failNext("/flow/getMsg", {.delay = 2s});
    channel.beginRetryTimer();
    advance(3s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == 1; }));
    channel.beginRetryTimer();
    advance(3s);
    advance(3s);
    pumpEvents();
    EXPECT_EQ(requestsTo("/flow/getMsg"), 1);
}

TEST_F(Channel, TheThirtyFirstTimeOutStopsThePollUntilTheNextSend)
{
    channel.beginRetryTimer();
    for (int timeout = 1; timeout <= TransferChannel::timeoutsThatStopThePoll; ++timeout) {
        // Feeds the error in directly instead of waiting for real time-outs. An error without a
        // kind counts as one.
        channel.unwrapNetwork(NetworkError{"要求逾時"});
        EXPECT_EQ(channel.isPolling(), timeout < TransferChannel::timeoutsThatStopThePoll) << timeout;
    }
    channel.unwrapNetwork(NetworkError{"要求逾時", NetworkErrorKind::parseError});  // Has a kind: not counted.
    // Polling goes on through 30 time-outs and ends with the 31st. The parse error in between
    // leaves the count alone.
    EXPECT_EQ(channel.timeoutCount(), 31);

    // A send starts the poll again and sets the count back to 0, so a full 31 time-outs are needed
    // to stop it once more.
    channel.requestTransSendMsg("你好", "1", false, SendMsgParamType::normal({.inputType = "1"}));
    EXPECT_TRUE(channel.isPolling());
    EXPECT_EQ(channel.timeoutCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return requestsTo("/flow/app/sendMsg") == 1; }));
}

TEST_F(Channel, APollThatGetsNoAnswerCountsAsATimeOut)
{
    bank->failNext("/flow/getMsg", {.drop = true});
    channel.beginRetryTimer();
    advance(3s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == 1; }));
    // The dropped request gets no reply, so it ends when the router's time limit passes on the
    // test's clock.
    advance(RouterBase::timeout);
    EXPECT_EQ(channel.timeoutCount(), 1);
}

TEST_F(Channel, ASendThatFailsSaysSoOnceAndIsNotRepeated)
{
    // Two ways to fail: an HTTP error, and a reply whose body carries the code 1.
    for (const Fault &fault : {Fault{.status = 500}, Fault{.body = R"({"code":1,"msg":"no"})"}}) {
        failures = 0;
        bank->failNext("/flow/app/sendMsg", fault);
        // The bank's count runs on through both rounds, so each compares with its own start.
        const qsizetype before = requestsTo("/flow/app/sendMsg");
        channel.requestTransSendMsg("你好", "1", false, SendMsgParamType::normal({.inputType = "1"}));
        ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/app/sendMsg") == before + 1; }));
        pumpFor(200ms);  // The reply.
        // The failure is known by now but is not reported until failureBubbleDelay has passed.
        EXPECT_EQ(failures, 0);
        advance(TransferChannel::failureBubbleDelay);
        EXPECT_EQ(failures, 1);
        // Unchanged after the delay: the channel reports the failure and leaves sending again to
        // the customer.
        EXPECT_EQ(requestsTo("/flow/app/sendMsg"), before + 1);
    }
    const QJsonObject sent = bank->sentMessages().last();
    EXPECT_EQ(sent.value("textMessage"), "你好");
    EXPECT_EQ(sent.value("parameter").toObject(), (QJsonObject{{"inputType", "1"}}));
}

TEST_F(Channel, ASessionThatCannotStartShowsTheNoticeAndASuccessfulOneKeepsTheSuggestions)
{
    bank->failNext("/flow/initSession", {.status = 503});
    channel.initTransSession("visitor-1");
    ASSERT_TRUE(waitUntil([&] { return startFailures == 1; }));

    // The fault applied to one request, so the same call now succeeds on the same channel.
    channel.initTransSession("visitor-1");
    ASSERT_TRUE(waitUntil([&] { return !channel.autoCompleteModels().isEmpty(); }));
    // Takes the last request, because the failed attempt was received as well.
    const QJsonObject start = QJsonDocument::fromJson(bank->received("/flow/initSession").last().body).object();
    EXPECT_EQ(start.value("sessionId"), session.aSessionId());
    // No relay was stored, so the visitor's id is all that the data holds.
    EXPECT_EQ(start.value("deeplinkData").toObject(), (QJsonObject{{"ecid", "visitor-1"}}));
}

TEST_F(Channel, NothingArrivesAfterTheChatHasClosed)
{
    bank->deliver(text("晚到"), {.msgId = "m1"});
    channel.beginRetryTimer();
    advance(3s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == 1; }));
    // Closes the chat after the poll has gone out, so that its reply may still arrive.
    session.close();
    channel.stopPolling();
    pumpFor(200ms);
    // Long enough for further polls, had the timer not been stopped.
    advance(10s);
    EXPECT_THAT(envelopes, IsEmpty());
    // The late message is not saved either, so the history has nothing to load.
    EXPECT_EQ(history.getMessages(), std::nullopt);
}

}  // namespace
}  // namespace kivra::test
