/*
 * Checks the bottom popup from its appearance to the message its buttons send. Showing it hides
 * the input bar first, and the popup appears only after the bar's duration has passed; an answer
 * sends one message, removes the popup and restores the bar. The fixture's heard and sent logs
 * record both sides of that exchange.
 */
#include "overlay_fixture.h"

namespace kivra::test {
namespace {

class BottomPop : public OverlayScreen {
public:
    // Confirming and closing fields differ in text and intent, so each button's message can be
    // told apart; only the confirming side has a passing.
    const DorvelContent record = item(R"({"type": 12, "widget": "doCipNotify", "title": "個人資料更新通知",
        "content": "請確認您的<b>聯絡資料</b>是否仍為最新。", "useHtml": true,
        "submitBtnText": "確認資料", "closeBtnText": "稍後再說", "textMessage": "確認資料", "closeTextMessage": "稍後再說",
        "intent": "confirm", "secondBotIntent": "cip", "closeIntent": "later", "closeSecondBotIntent": "cip",
        "userAction": "review", "parameter": {"passing": "p-9"}})");

    // Returns the popup once the bar's time is over, or null if none is visible. No other popup of
    // this kind may be up when it is called, or the check before the wait fails.
    CommonBottomPopView *show(const DorvelContent &content)
    {
        presenter->showCommonBottomPopView(CommonBottomPopView::BottomPopType::cipNotify, content);
        EXPECT_EQ(visibleView<CommonBottomPopView>(window.get()), nullptr) << "It waits for the input bar";
        advance(OverlayPresenter::inputBarDuration);
        return visibleView<CommonBottomPopView>(window.get());
    }
};

TEST_F(BottomPop, ConfirmingSendsTheConfirmingFieldsOnceAndGivesTheInputBarBack)
{
    buttonBeneath("聊天");
    CommonBottomPopView *pop = show(record);
    ASSERT_TRUE(pop);
    EXPECT_THAT(visibleTexts(pop),
                ElementsAre("個人資料更新通知", "請確認您的聯絡資料是否仍為最新。", "稍後再說", "確認資料"));
    expectWellDrawn(*this, screen(), "overlay_bottom_pop");

    click(pop, QPoint(pop->width() / 2, 100));  // On the dimmed chat.
    // The click on the dimmed part adds nothing: the one entry comes from showing the popup.
    EXPECT_THAT(heard, ElementsAre("hide bar"));
    click(window.get(), "確認資料");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "確認資料");
    EXPECT_EQ(sent[0].type, "1");
    EXPECT_EQ(sent[0].parameter.kind, SendMsgParamType::Kind::cipNotify);
    EXPECT_EQ(
        sent[0].record(),
        jsonOf(R"({"intent":"confirm","secondBotIntent":"cip","userAction":"review","passing":"p-9"})").toObject());
    EXPECT_THAT(heard, ElementsAre("hide bar", "restore bar"));
    EXPECT_EQ(visibleView<CommonBottomPopView>(window.get()), nullptr);
}

TEST_F(BottomPop, DecliningSendsTheClosingFieldsWithoutAPassing)
{
    show(record);
    click(window.get(), "稍後再說");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "稍後再說");
    EXPECT_EQ(sent[0].record(),
              jsonOf(R"({"intent":"later","secondBotIntent":"cip","userAction":"review"})").toObject());
}

TEST_F(BottomPop, WithoutHtmlTheTagsAreTextAndAnEmptyItemStillAnswers)
{
    DorvelContent plain = record;
    // Without a value, useHtml counts as off and the tags are shown literally.
    plain.useHtml.reset();
    CommonBottomPopView *pop = show(plain);
    EXPECT_THAT(visibleTexts(pop), Contains("請確認您的<b>聯絡資料</b>是否仍為最新。"));
    // Taken down without an answer, so show can run again and the single message counted below
    // comes from the second popup.
    removeFromSuperview(pop);
    pumpEvents();

    CommonBottomPopView *empty = show(item(R"({"type": 12, "widget": "doCipNotify"})"));
    ASSERT_TRUE(empty);
    const QList<Button *> buttons = visibleViews<Button>(empty);
    ASSERT_THAT(buttons, SizeIs(2));
    // The closing button comes first and the confirming one last.
    click(buttons.last());
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "");
    EXPECT_EQ(visibleView<CommonBottomPopView>(window.get()), nullptr);
}

}  // namespace
}  // namespace kivra::test
