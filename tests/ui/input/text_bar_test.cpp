/*
 * Types, composes and clicks in the text line and checks three things that move together: the
 * visible text, the type of the button beside it and the signals sent out. An empty field shows
 * the placeholder and the microphone, and a text turns the button into send. Sending by button or
 * Enter passes on the whole text and empties the field, which brings the microphone back.
 */
#include "support/window.h"
#include "ui/input/text_input_accessory_view.h"
#include "ui/kit/stack.h"

#include <QSignalSpy>

namespace kivra::test {
namespace {

using Type = TextInputAccessoryView::InputButtonType;

class TextBar : public Fixture {
public:
    TextBar()
    {
        window->setLayout(column({stretch(), bar}));
        pumpEvents();
        // Gives the field the focus, which the simulated keys and input method need.
        click(bar->typingTextView());
    }

    QString text() const { return bar->typingTextView()->visibleText(); }

    std::unique_ptr<QWidget> window = makeWindow();
    TextInputAccessoryView *bar = new TextInputAccessoryView;
    QSignalSpy sent{bar, &TextInputAccessoryView::onPassButtonClicked};
    QSignalSpy typed{bar, &TextInputAccessoryView::onTextTyping};
};

TEST_F(TextBar, ChineseAndEnglishTurnTheMicrophoneIntoSendAndTheButtonSends)
{
    EXPECT_EQ(bar->sendButtonType(), Type::microphone);
    EXPECT_EQ(bar->sendButton()->accessibleName(), "語音輸入");
    type("我想查餘額");
    EXPECT_EQ(bar->sendButtonType(), Type::send);
    press(Qt::Key_Return, Qt::ShiftModifier);
    type("balance");
    EXPECT_EQ(text(), "我想查餘額\nbalance");
    EXPECT_THAT(sent, IsEmpty());
    // The signal carries the whole text so far, not just the latest piece.
    EXPECT_EQ(typed.last()[0].toString(), "我想查餘額\nbalance");

    click(bar->sendButton());
    EXPECT_THAT(sent, ElementsAre(QVariantList{"我想查餘額\nbalance"}));
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(bar->typingTextView()->showsPlaceholder());
    EXPECT_EQ(bar->sendButtonType(), Type::microphone);
}

TEST_F(TextBar, EnterSendsShiftEnterBreaksTheLineAndAnEmptyBarIgnoresEnter)
{
    const QSignalSpy voice(bar, &TextInputAccessoryView::onVoiceButtonClicked);
    press(Qt::Key_Return);
    // The keypad's Enter is a key of its own in Qt, so it is checked beside Return.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(voice, IsEmpty());  // Enter on an empty bar starts no recording.
    EXPECT_EQ(text(), "");

    type("轉帳");
    press(Qt::Key_Return, Qt::ShiftModifier);
    type("5000");
    EXPECT_EQ(text(), "轉帳\n5000");
    press(Qt::Key_Return);
    EXPECT_THAT(sent, ElementsAre(QVariantList{"轉帳\n5000"}));
    EXPECT_EQ(text(), "");
    EXPECT_EQ(bar->sendButtonType(), Type::microphone);

    type("匯率");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_THAT(sent, SizeIs(2));
}

TEST_F(TextBar, WhatAnInputMethodIsComposingCountsAndIsSent)
{
    compose("ㄓㄨㄢˇ");
    EXPECT_FALSE(bar->typingTextView()->showsPlaceholder());
    EXPECT_EQ(bar->sendButtonType(), Type::send);
    // An empty composition cancels the one before it and leaves nothing in the field.
    compose("");
    EXPECT_TRUE(bar->typingTextView()->showsPlaceholder());
    EXPECT_EQ(bar->sendButtonType(), Type::microphone);

    type("我要");
    // This part is never committed, yet it is sent after the committed text and cleared with it.
    compose("轉帳");
    click(bar->sendButton());
    EXPECT_THAT(sent, ElementsAre(QVariantList{"我要轉帳"}));
    EXPECT_EQ(text(), "");
}

TEST_F(TextBar, DeletingEverythingBringsTheMicrophoneBackAndPartOfItKeepsSend)
{
    // Each emoji takes two UTF-16 units. One Backspace has to remove both, or half a character
    // would be left.
    type("😀😀");
    press(Qt::Key_Backspace);
    EXPECT_EQ(text(), "😀");
    EXPECT_EQ(bar->sendButtonType(), Type::send);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(bar->sendButtonType(), Type::microphone);
}

TEST_F(TextBar, AMicrophoneThatIsOffIgnoresTapsWhileSendStillWorks)
{
    const QSignalSpy voice(bar, &TextInputAccessoryView::onVoiceButtonClicked);
    click(bar->sendButton());
    EXPECT_EQ(voice.size(), 1);

    bar->setSendButtonEnable(false);
    bar->resetSendButton(Type::microphone);
    click(bar->sendButton());
    EXPECT_EQ(voice.size(), 1);
    EXPECT_EQ(bar->sendButton()->look().image.name(), "accessory_text_microphone_off");

    // Being off applies to the microphone alone: once text turns the button into send, it works
    // again.
    type("hi");
    click(bar->sendButton());
    EXPECT_THAT(sent, ElementsAre(QVariantList{"hi"}));

    // As a menu button it is neither voice nor send, so a click leaves both counts as they were.
    bar->resetSendButton(Type::menu);
    click(bar->sendButton());
    EXPECT_EQ(voice.size(), 1);
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(TextBar, TheBoxGrowsLineByLineUpTo130ThenScrolls)
{
    const QSignalSpy heights(bar, &TextInputAccessoryView::onTextViewDidChange);
    const int oneLine = bar->height();
    EXPECT_NEAR(oneLine, 44 + 16, 2);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_GT(bar->height(), oneLine);
    // With the break above this makes ten lines, more than fit into 130. The bar stops at 130 + 16
    // = 146, and from there the field scrolls.
    for (int line = 0; line < 8; ++line)
        press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar->height(), TextInputAccessoryView::textMaxHeight + 16);
    EXPECT_EQ(bar->typingTextView()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    EXPECT_EQ(bar->height(), oneLine);
    EXPECT_EQ(bar->typingTextView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A lower bound, as the number of steps up to the limit depends on the height of a line.
    EXPECT_GE(heights.size(), 3);
}

TEST_F(TextBar, TextSetByItsOwnerIsNotTyping)
{
    // setText() turns the button into send but emits no onTextTyping, so an owner listening to
    // that signal does not hear its own change.
    bar->setText("信用卡帳單");
    EXPECT_THAT(typed, IsEmpty());
    EXPECT_EQ(bar->sendButtonType(), Type::send);
    bar->clearText();
    EXPECT_THAT(typed, IsEmpty());
    EXPECT_TRUE(bar->typingTextView()->showsPlaceholder());
}

}  // namespace
}  // namespace kivra::test
