/*
 * Checks how a question that depends on the customer's place becomes an answer for the bank.
 * LocationCheck asks for consent if needed, reads a position from a Location and signals an answer
 * with coordinates, an answer with empty ones, or an error bubble. HandLocation lets a test decide
 * each step of the position service, and Locating records what LocationCheck signals. Waiting for
 * consent runs on the fixture's clock, so the tests move it with advance() and let queued signals
 * through with pumpEvents().
 */
#include "conversation/location_check.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

/// A position service that the test drives: whether there is one, and what the customer answers when asked.
class HandLocation final : public Location {
public:
    explicit HandLocation(LocationAuthorization authorization = LocationAuthorization::notDetermined)
        : Location(authorization)
    {
        // The answer is held back until customerAnswers(), so a test can look at the state while
        // the question is still open.
        setConsentPrompt([this](std::function<void(bool)> answer) {
            ++prompts;
            m_answer = std::move(answer);
        });
    }

    bool servicesEnabled() const override { return enabled; }

    // Empties m_answer before calling it, so one prompt gets one answer. Call it only while a
    // prompt is open, as an empty std::function throws.
    void customerAnswers(bool granted) { std::exchange(m_answer, {})(granted); }
    void fix(const GeoPosition &position) { emit located(position); }
    void fail(const QString &description) { emit locationFailed(description); }

    bool enabled = true;
    int prompts = 0;
    int readings = 0;
    int stops = 0;

private:
    // A reading is merely counted here; its result comes when the test calls fix() or fail().
    void startLocating() override { ++readings; }
    void stopLocating() override { ++stops; }

    std::function<void(bool)> m_answer;
};

DorvelContent question(const QString &text = "附近的分行")
{
    DorvelContent record;
    record.intent = "queryBranch";
    record.secondBotIntent = "nearby";
    record.assignPlaceType = "branch";
    record.textMessage = text;
    return record;
}

class Locating : public Fixture {
public:
    // The connections write into this fixture and end with check, which is a local of the test and
    // so goes first.
    void watch(LocationCheck &check)
    {
        QObject::connect(&check, &LocationCheck::answerReady,
                         [this](const std::optional<QString> &message, const SendMsgParamType &parameter) {
                             sent << std::pair(message, parameter);
                         });
        QObject::connect(&check, &LocationCheck::failureBubble, [this](const QString &text) { bubbles << text; });
        QObject::connect(&check, &LocationCheck::typingIndicatorWanted, [this](bool hidden) { dotsHidden = hidden; });
    }

    // Takes the longitude first, while the positions in these tests are written with the latitude
    // first. The other fields repeat those of question().
    static QJsonObject answer(const QString &longitude, const QString &latitude)
    {
        return {{"intent", "queryBranch"},
                {"secondBotIntent", "nearby"},
                {"assignPlaceType", "branch"},
                {"longitude", longitude},
                {"latitude", latitude}};
    }

    QList<std::pair<std::optional<QString>, SendMsgParamType>> sent;
    QStringList bubbles;
    // Has no value until the first signal, which tells "not signalled" from shown (false) and
    // hidden (true).
    std::optional<bool> dotsHidden;
};

TEST_F(Locating, WithConsentThePositionIsSentAsTheShortestExactText)
{
    HandLocation location(LocationAuthorization::granted);
    LocationCheck check(location);
    watch(check);
    check.check(question());
    EXPECT_EQ(location.readings, 1);
    EXPECT_EQ(dotsHidden, false);
    location.fix({25.0339639, 121.5644722});
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].first, "附近的分行");
    EXPECT_EQ(sent[0].second.kind, SendMsgParamType::Kind::locateCheck);
    EXPECT_EQ(sent[0].second.parameter.toObject(), answer("121.5644722", "25.0339639"));
    EXPECT_EQ(dotsHidden, true);
    EXPECT_FALSE(check.pending());
    // The sum is not the double nearest to 0.3, so 17 digits are needed to read back the same
    // number. Fewer digits would name another value.
    EXPECT_EQ(coordinateText(0.1 + 0.2), "0.30000000000000004");
}

TEST_F(Locating, WithoutPositionsOrWithoutConsentTheAnswerHasEmptyCoordinatesAtOnce)
{
    HandLocation unavailable(LocationAuthorization::granted);
    unavailable.enabled = false;
    HandLocation denied(LocationAuthorization::denied);
    // One has consent but no service, the other a service but no consent. Both are answered within
    // check() itself, without a prompt, a reading or a move of the clock.
    for (HandLocation *location : {&unavailable, &denied}) {
        sent.clear();
        LocationCheck check(*location);
        watch(check);
        check.check(question());
        ASSERT_THAT(sent, SizeIs(1));
        EXPECT_EQ(sent[0].second.parameter.toObject(), answer("", ""));
        EXPECT_EQ(location->readings, 0);
        EXPECT_EQ(location->prompts, 0);
    }
}

TEST_F(Locating, TheCustomerIsAskedFirstAndItsAnswerIsLookedAtEverySecond)
{
    HandLocation location;
    LocationCheck check(location);
    watch(check);
    check.check(question("第一個"));
    check.check(question("第二個"));  // While the question is open: it replaces the first, and one wait runs.
    EXPECT_EQ(location.prompts, 1);
    EXPECT_EQ(dotsHidden, false);
    EXPECT_EQ(scheduler->pendingCount(), 1);
    // Three looks find no answer. The wait goes on as a single scheduled task and does not pile
    // up.
    advance(3s);
    EXPECT_EQ(location.readings, 0);
    EXPECT_EQ(scheduler->pendingCount(), 1);

    location.customerAnswers(true);
    pumpEvents();
    // Consent alone starts nothing yet: the next look, up to a second later, starts the reading.
    advance(1s);
    EXPECT_EQ(location.readings, 1);
    location.fix({24.5, 121.25});
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].first, "第二個");
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST_F(Locating, ACustomerWhoDeclinesGetsTheEmptyAnswerAndNoPositionIsRead)
{
    HandLocation location;
    LocationCheck check(location);
    watch(check);
    check.check(question());
    location.customerAnswers(false);
    // A refusal is answered without moving the clock, unlike consent.
    pumpEvents();
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].second.parameter.toObject(), answer("", ""));
    // The looks that were still due must not answer a second time; the total of two after the next
    // question would show it.
    advance(2s);
    EXPECT_EQ(location.readings, 0);
    EXPECT_EQ(dotsHidden, true);

    // Without a prompt to ask with, the answer is no.
    FixedLocation silent({25, 121});
    LocationCheck unasked(silent);
    watch(unasked);
    unasked.check(question());
    pumpEvents();
    EXPECT_THAT(sent, SizeIs(2));
    EXPECT_EQ(silent.authorization(), LocationAuthorization::denied);
}

TEST_F(Locating, AFailedReadingShowsABubbleAndSendsNothing)
{
    HandLocation location(LocationAuthorization::granted);
    LocationCheck check(location);
    watch(check);
    check.check(question());
    location.fail("無法取得位置");
    EXPECT_THAT(bubbles, ElementsAre("定位錯誤: 無法取得位置"));
    // Unlike a refusal, a failed reading does not send the empty answer; the customer only sees
    // the bubble.
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_FALSE(check.pending());
    EXPECT_EQ(dotsHidden, true);
}

TEST_F(Locating, TheFixedPositionOfTheDemoAsksToo)
{
    FixedLocation location({25.0478, 121.5170});
    bool asked = false;
    location.setConsentPrompt([&](const std::function<void(bool)> &answer) {
        asked = true;
        answer(true);
    });
    LocationCheck check(location);
    watch(check);
    check.check(question());
    EXPECT_TRUE(asked);
    // The prompt says yes at once, yet the clock must still reach the next look before the
    // position is read.
    advance(1s);
    pumpEvents();
    ASSERT_THAT(sent, SizeIs(1));
    // The shortest text drops the trailing zero: 121.5170 becomes "121.517".
    EXPECT_EQ(sent[0].second.parameter.toObject(), answer("121.517", "25.0478"));

    check.check(question());
    check.clear();  // Leaving the chat: the reading under way delivers nothing.
    // Lets through whatever was queued before clear(); the count stays at the one answer sent
    // above.
    pumpEvents();
    EXPECT_THAT(sent, SizeIs(1));
}

}  // namespace
}  // namespace kivra::test
