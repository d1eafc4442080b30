/*
 * Checks the hand-over to an agent, the survey after it and the form that shows a rating already
 * sent. Each test opens a form, acts on it through the sheet's buttons and board, and reads the
 * outcome from `answers`, which gathers what the forms give back. The road of an answer matters as
 * much as its text: surveys leave by their own road, even when closed.
 */
#include "form_fixture.h"
#include "ui/forms/agent/agent_form.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

using Agent = FormSheetOf<AgentForm>;
TEST_F(Agent, TheHandOverWaitsForADescriptionTypedWithAnInputMethod)
{
    open(Kind::BeginAgentComponent, "to_agent");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form()->board());
    // Composed text must not stay behind: the message holds only the six characters typed next,
    // with 信用卡 in it once.
    compose("信用卡");
    type("信用卡被盜刷");
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(
        onlyWire(),
        R"j({"channel":"app","parameter":{"intent":"toAgent","message":"信用卡被盜刷","passing":"A-11",)j"
        R"j("secondBotIntent":"describeIssue"},"sessionId":"S1","textMessage":"(轉接真人文字客服)","type":"1"})j");
}

TEST_F(Agent, TheSurveyStartsAtFiveStarsAndKeepsTheRatingThroughLayouts)
{
    open(Kind::EndAgentComponent, "survey");
    EXPECT_EQ(form()->rankCount(), 5);
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    click(sheet, "3 顆星");
    // Two changes of height force new layouts, and the three stars must not fall back to the
    // starting five.
    window->resize(375, 700);
    window->resize(375, 812);
    pumpEvents();
    EXPECT_EQ(form()->rankCount(), 3);
    click(form()->board());
    type("回覆很快，謝謝");
    click(sheet->bottomBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].road, FormAnswer::Road::survey);
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"comment":"回覆很快，謝謝","intent":"survey","passing":"S-9",)j"
              R"j("rankScoreAgent":"3","rankScoreBot":"0"},"sessionId":"S1","textMessage":"(已送出滿意度調查)",)j"
              R"j("type":"1"})j");
}

TEST_F(Agent, ClosingTheSurveyGivesEmptyRatingsAndTheRankFormOnlyCloses)
{
    open(Kind::EndAgentComponent, "survey");
    click(sheet->closeBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].road, FormAnswer::Road::survey);
    // The five stars shown at the start are no answer: a close sends empty strings, where a submit
    // sends "3" and "0".
    EXPECT_THAT(wire(answers[0]), HasText(R"j("rankScoreAgent":"","rankScoreBot":"")j"));

    open(ViewType{Kind::SendedRank, QString("5")});
    // Drops the survey's answer, so that the single answer counted below is the rank form's own.
    answers.clear();
    EXPECT_FALSE(sheet->bottomBtn()->isVisible());
    click(sheet->closeBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(Agent, LooksWellInTheGallery)
{
    open(Kind::BeginAgentComponent, "to_agent");
    type("想詢問房貸利率");
    expectWellDrawn(*this, window.get(), "form_to_agent");
    // Deletion waits for the event loop; from the next open() on, `sheet` is the new form's.
    sheet->deleteLater();
    open(Kind::EndAgentComponent, "survey");
    click(sheet, "4 顆星");
    expectWellDrawn(*this, window.get(), "form_survey");
    sheet->deleteLater();
    open(ViewType{Kind::SendedRank, QString("5")});
    expectWellDrawn(*this, window.get(), "form_sended_rank");
}

}  // namespace
}  // namespace kivra::test
