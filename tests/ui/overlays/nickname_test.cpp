/*
 * Drives the nickname dialog through the presenter with clicks, typed text and input-method
 * events, and checks both the dialog and what it sends. A test opens the dialog from one of two
 * bot records, types into the focused field and then confirms, skips or cancels. The fixture
 * collects the resulting messages in sent and the bar requests in heard, so most tests end by
 * comparing those lists exactly. The first-naming record leads through a greeting before anything
 * is sent, while the renaming record answers straight away.
 */
#include "overlay_fixture.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/text_field.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

namespace kivra::test {
namespace {

class NickName : public OverlayScreen {
public:
    // The %s in the title takes the name being greeted: 小明 gives "小明，很高興認識你！". The entries of
    // parameter end up as top-level keys of the sent record, beside intent and secondBotIntent.
    const DorvelContent firstNaming = item(R"({"type": 12, "widget": "doKeyinNickname",
        "label": "希望奇芙怎麼稱呼你呢？", "placeholder": "最多 12 個字", "userName": "朋友",
        "title": "%s，很高興認識你！", "content": "之後奇芙就這樣稱呼你囉。<br>想改名字時跟我說。",
        "textMessage": "開始聊天", "intent": "setNickname", "secondBotIntent": "nickname",
        "parameter": {"passing": "first"}})");
    // Carries two complete answers. Confirming uses textMessage, intent and parameter; cancelling
    // uses the fields that begin with close.
    const DorvelContent renaming = item(R"({"type": 12, "widget": "doUpdateNickname", "label": "請輸入新的暱稱",
        "placeholder": "最多 12 個字", "textMessage": "修改暱稱", "closeTextMessage": "不修改了",
        "intent": "update", "secondBotIntent": "nickname", "closeIntent": "keep", "closeSecondBotIntent": "nickname",
        "parameter": {"passing": "rename"}, "closeParameter": {"passing": "kept"}})");

    NickNameSetView *show(const DorvelContent &record, bool isKeyin)
    {
        presenter->showNickNameSetView(record, isKeyin);
        // The dialog is looked up only after the bar's hiding time has run on the test clock.
        advance(OverlayPresenter::inputBarDuration);
        NickNameSetView *dialog = visibleView<NickNameSetView>(window.get());
        // Clicking the field gives it the focus that the typing in the tests relies on. A missing
        // dialog is returned as null, so that a test can assert on it.
        if (dialog)
            click(dialog->userTextField());
        return dialog;
    }
};

TEST_F(NickName, AFirstNameIsConfirmedThenGreetedAndSentWhenTheChatStarts)
{
    // This button covers the whole chat and notes its clicks in heard. A click that slipped
    // through the dialog would therefore break the exact list compared at the end of the test.
    buttonBeneath("聊天");
    NickNameSetView *dialog = show(firstNaming, true);
    ASSERT_TRUE(dialog);
    click(dialog, QPoint(dialog->width() / 2, 100));  // On the dimmed chat.
    click(dialog->userTextField());
    EXPECT_FALSE(dialog->confirmBtn()->isEnabled());
    expectWellDrawn(*this, screen(), "overlay_nickname_entry");

    type("小明");
    EXPECT_EQ(dialog->state(), NickNameState::valid);
    EXPECT_EQ(dialog->userEnterView()->outline().isEmpty(), false);
    click(window.get(), "確認");
    ASSERT_TRUE(dialog->isShowingStartView());
    EXPECT_EQ(dialog->startTitleLabel()->text(), "小明，很高興認識你！");
    EXPECT_EQ(dialog->backgroundImageView()->image().name(), "nickname_image_background_2");
    expectWellDrawn(*this, screen(), "overlay_nickname_start");
    // Confirming only turns the dialog to its greeting; the message waits for the start button.
    EXPECT_THAT(sent, IsEmpty());

    click(window.get(), "開始聊天");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "開始聊天");
    EXPECT_EQ(sent[0].type, "1");
    EXPECT_EQ(sent[0].parameter.kind, SendMsgParamType::Kind::nickName);
    // The sendType inside the record tells how the name was settled: "1" when confirmed, "2" when
    // skipped. It is separate from the type of the message itself.
    EXPECT_EQ(sent[0].record(), jsonOf(R"({"intent":"setNickname","secondBotIntent":"nickname","sendType":"1",
                                          "nickname":"小明","passing":"first"})")
                                    .toObject());
    // The exact match proves two things: the bar was hidden and restored once each, and no click
    // reached the button beneath.
    EXPECT_THAT(heard, ElementsAre("hide bar", "restore bar"));
    EXPECT_EQ(presenter->nickNameSetView(), nullptr);
    EXPECT_EQ(visibleView<NickNameSetView>(window.get()), nullptr);
}

TEST_F(NickName, SkippingGreetsByTheKnownNameAndStillSendsTheFieldsText)
{
    NickNameSetView *dialog = show(firstNaming, true);
    type("Ann 2");  // Not a valid name, and skipped all the same.
    // Ann2024 is accepted in the renaming test, so letters and digits are fine by themselves; here
    // the space between them makes the name invalid.
    EXPECT_EQ(dialog->state(), NickNameState::invalid);
    EXPECT_TRUE(dialog->userErrorLabel()->isVisible());
    expectWellDrawn(*this, screen(), "overlay_nickname_invalid");
    click(window.get(), "確認");
    EXPECT_FALSE(dialog->isShowingStartView()) << "An invalid name cannot be confirmed";

    click(window.get(), "跳過");
    // The greeting falls back to the record's userName, not to what stands in the field.
    EXPECT_EQ(dialog->startTitleLabel()->text(), "朋友，很高興認識你！");
    click(window.get(), "開始聊天");
    ASSERT_THAT(sent, SizeIs(1));
    // The rejected text still travels as nickname, and sendType "2" lets the receiver tell it from
    // a confirmed name.
    EXPECT_EQ(sent[0].record(), jsonOf(R"({"intent":"setNickname","secondBotIntent":"nickname","sendType":"2",
                                          "nickname":"Ann 2","passing":"first"})")
                                    .toObject());
}

TEST_F(NickName, ARenamingAnswersAtOnceAndItsCancelSendsNoName)
{
    // With isKeyin false there is no greeting step, so either button sends its message at once.
    NickNameSetView *dialog = show(renaming, false);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->backgroundImageView()->isVisible());
    expectWellDrawn(*this, screen(), "overlay_nickname_update");
    type("Ann2024");
    click(window.get(), "取消");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "不修改了");
    // The name was typed before cancelling, yet the record has no nickname key and takes its
    // passing value from closeParameter.
    EXPECT_EQ(sent[0].record(),
              jsonOf(R"({"intent":"keep","secondBotIntent":"nickname","passing":"kept"})").toObject());

    // The first dialog has given its answer, so a new one is opened. The list of messages keeps
    // growing, which is why the second answer is at index 1.
    dialog = show(renaming, false);
    type("Ann2024");
    click(window.get(), "確認");
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_EQ(sent[1].text, "修改暱稱");
    EXPECT_EQ(sent[1].record(),
              jsonOf(R"({"intent":"update","secondBotIntent":"nickname","nickname":"Ann2024","passing":"rename"})")
                  .toObject());
}

TEST_F(NickName, TypingPastTwelveCharactersKeepsTheFirstTwelveAndDeletingAllLooksEmptyAgain)
{
    NickNameSetView *dialog = show(renaming, false);
    // Twenty letters are typed; the field keeps a to l, and the cut text counts as valid rather
    // than as an error.
    type("abcdefghijklmnopqrst");
    EXPECT_EQ(dialog->userTextField()->text(), "abcdefghijkl");
    EXPECT_EQ(dialog->state(), NickNameState::valid);
    dialog->userTextField()->selectAll();
    press(Qt::Key_Backspace);
    // An emptied field is a state of its own: no error is shown, but there is nothing to confirm
    // either.
    EXPECT_EQ(dialog->state(), NickNameState::empty);
    EXPECT_FALSE(dialog->userErrorLabel()->isVisible());
    EXPECT_FALSE(dialog->confirmBtn()->isEnabled());
}

TEST_F(NickName, WhatAnInputMethodIsComposingIsCheckedOnlyOnceItIsCommitted)
{
    NickNameSetView *dialog = show(renaming, false);
    type("Ann");
    ASSERT_EQ(dialog->state(), NickNameState::valid);

    // A commit that leaves a composition open: neither judged nor cut yet.
    QInputMethodEvent partly("ㄇㄧㄥˊ", {});
    // The commit adds eleven characters, a space and ten ideographs, to the three of "Ann". The
    // field then holds fourteen, over the limit, while the preedit text is still open.
    partly.setCommitString(" 小明小明小明小明小明");
    QCoreApplication::sendEvent(dialog->userTextField(), &partly);
    pumpEvents();
    EXPECT_EQ(dialog->userTextField()->text(), "Ann 小明小明小明小明小明");
    // Still the verdict on "Ann": the space would make the name invalid if the text were judged
    // now.
    EXPECT_EQ(dialog->state(), NickNameState::valid);

    type("明");  // The composition is committed.
    // The closing commit brings the text to fifteen characters, and the cut leaves "Ann " and
    // eight ideographs, twelve in all. Only then does the space make the name invalid.
    EXPECT_EQ(dialog->userTextField()->text(), "Ann 小明小明小明小明");
    EXPECT_EQ(dialog->state(), NickNameState::invalid);
}

TEST_F(NickName, ASecondDialogTakesThePlaceOfOneThatIsStillOpen)
{
    NickNameSetView *first = show(firstNaming, true);
    type("小明");
    // A QPointer turns null when its object is destroyed, so the test can ask about the old dialog
    // without touching it.
    QPointer<NickNameSetView> earlier = first;
    NickNameSetView *second = show(renaming, false);
    pumpEvents();
    EXPECT_TRUE(earlier.isNull());
    EXPECT_THAT(visibleViews<NickNameSetView>(window.get()), ElementsAre(second));
    EXPECT_EQ(presenter->nickNameSetView(), second);
    type("Ann");
    click(window.get(), "確認");
    // The 小明 typed into the first dialog must not be sent when that dialog is replaced; the one
    // message comes from the second.
    ASSERT_THAT(sent, SizeIs(1)) << "The earlier dialog answers nothing";
    EXPECT_EQ(sent[0].text, "修改暱稱");
}

TEST_F(NickName, AChatThatIsNotShownOpensNoDialogAndKeepsItsInputBar)
{
    // This page is never put into the window, unlike the fixture's chat.
    Page loose;
    auto *elsewhere = new OverlayPresenter(loose);
    QStringList asked;
    QObject::connect(elsewhere, &OverlayPresenter::inputBarHideRequested, &loose, [&] { asked << "hide bar"; });
    elsewhere->showNickNameSetView(renaming, false);
    elsewhere->showCommonBottomPopView(CommonBottomPopView::BottomPopType::cipNotify, renaming);
    advance(OverlayPresenter::inputBarDuration);
    // A hide request here would take the bar away with no dialog to give it back later.
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_EQ(elsewhere->nickNameSetView(), nullptr);
}

}  // namespace
}  // namespace kivra::test
