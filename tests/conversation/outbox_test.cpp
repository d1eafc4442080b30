/*
 * Checks the way of a customer's words from their origin to the bank and the saved history, and
 * the limit on idle time. taggedText() splits a page's text into words and origin, and Outbox uses
 * the origin to choose the parameter of the message, or to keep the words without sending them.
 * Sending runs this against the test bank, while Idle moves the fixture's clock.
 */
#include "conversation/idle_watchdog.h"
#include "conversation/outbox.h"
#include "support/bank_fixture.h"

namespace kivra::test {
namespace {

TEST(TaggedText, APageTellsItsOriginByTags)
{
    using Kind = TextOrigin::Kind;
    // Tags are cut from the ends alone. "faqalt如何申請id42" gives the question and id 42, while the
    // "id" inside "Android" stays in the text. Without a number the origin is still an FAQ, with
    // an empty id.
    const struct {
        const char *text = nullptr;
        const char *shown = nullptr;
        TextOrigin origin;
    } cases[] = {
        {"餘額查詢", "餘額查詢", TextOrigin::typed()},
        {"alt餘額查詢", "餘額查詢", TextOrigin::echo()},
        {"我要轉帳ASRalt", "我要轉帳", TextOrigin::voiceEcho()},
        {"faqalt如何申請id42", "如何申請", TextOrigin::faq("42")},
        {"faqaltAndroid 手機怎麼用id7", "Android 手機怎麼用", TextOrigin::faq("7")},
        {"faqalt沒有編號", "沒有編號", {Kind::faq, {}}},
    };
    for (const auto &[text, shown, origin] : cases) {
        const auto [readText, readOrigin] = taggedText(text);
        EXPECT_EQ(readText, shown) << text;
        EXPECT_EQ(readOrigin, origin) << text;
    }
}

class Sending : public BankFixture {
public:
    Sending()
    {
        session.start();
        history.checkHadHistory();
        bank->setBot(false);
    }

    // Waits only until the bank has some message. After a second send it could return the first
    // one, so that case needs a wait of its own.
    QJsonObject lastSent()
    {
        EXPECT_TRUE(waitUntil([&] { return !bank->sentMessages().isEmpty(); }));
        return bank->sentMessages().value(bank->sentMessages().size() - 1);
    }

    // The order matters: each later object is built from ones above it, and members are destroyed
    // in reverse.
    ChatSession session;
    ChatHistory history;
    TransferChannel channel{session, history};
    WebChannel webChannel{session, channel};
    Outbox outbox{history, channel, webChannel};
    const QDateTime sentDate{QDate(2026, 12, 28), QTime(9, 5, 7)};
};

TEST_F(Sending, TypedWordsThatHoldAltAreSentAsTheyStand)
{
    // "wealth" contains "alt", which must not be taken for a tag when the words were typed.
    outbox.submit("wealth management", TextOrigin::typed(), sentDate);
    const QJsonObject sent = lastSent();
    EXPECT_EQ(sent.value("textMessage"), "wealth management");
    EXPECT_EQ(sent.value("type"), "1");
    EXPECT_EQ(sent.value("parameter").toObject(), (QJsonObject{{"inputType", "1"}}));

    const QList<TransferGetMsg::Content> saved = history.getMessages().value();
    ASSERT_THAT(saved, SizeIs(1));
    EXPECT_EQ(saved[0].role, "user");
    // The hour is not padded, but minutes and seconds are: 9:05:07.
    EXPECT_EQ(saved[0].showTime, "2026-12-28 9:05:07");
    EXPECT_EQ(saved[0].content.value(0).text, "wealth management");
}

TEST_F(Sending, AnFaqQuestionGoesWithItsIdAndAnEchoIsOnlyKept)
{
    outbox.submit("Android 手機怎麼用", TextOrigin::faq("7"), sentDate);
    EXPECT_EQ(lastSent().value("parameter").toObject(), (QJsonObject{{"intent", "queryFaqById"}, {"faqId", "7"}}));

    outbox.submit("查詢餘額", TextOrigin::echo(), sentDate);
    // Leaves time for a wrong send to arrive. The bank still has one message, while the history
    // has two.
    pumpFor(200ms);
    EXPECT_THAT(bank->sentMessages(), SizeIs(1));
    EXPECT_THAT(history.getMessages().value(), SizeIs(2));
}

class Idle : public Fixture {
public:
    Idle()
    {
        QObject::connect(&watchdog, &IdleWatchdog::expired, [this] { ++expiries; });
    }

    IdleWatchdog watchdog;
    int expiries = 0;
};

TEST_F(Idle, TenMinutesWithoutAMessageHandTheCustomerBack)
{
    watchdog.restart();
    // The second restart drops these 599 s, so the limit of 600 s is reached only by the last
    // second below.
    advance(599s);
    watchdog.restart();
    advance(599s);
    EXPECT_EQ(expiries, 0);
    advance(1s);
    EXPECT_EQ(expiries, 1);
}

TEST_F(Idle, TimeInTheBackgroundCountsTowardsTheLimit)
{
    watchdog.restart();
    advance(100s);
    watchdog.willResignActive();
    advance(200s);
    watchdog.didBecomeActive();  // 300 s idle and 200 s away: 500 s counted.
    EXPECT_EQ(expiries, 0);
    // 500 s are counted, so 99 s more make 599 and the next second reaches 600.
    advance(99s);
    EXPECT_EQ(expiries, 0);
    advance(1s);
    EXPECT_EQ(expiries, 1);

    watchdog.restart();
    watchdog.willResignActive();
    // The 301 s away count twice, as elapsed time and as time in the background. That makes 602 s,
    // so the limit has passed on return.
    advance(301s);
    watchdog.didBecomeActive();
    EXPECT_EQ(expiries, 2);
}

}  // namespace
}  // namespace kivra::test
