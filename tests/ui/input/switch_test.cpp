/*
 * Follows the switch view from the moment it is shown: an animation plays where the microphone
 * button belongs, and a panel joins it after a delay. A tap on the panel or the animation puts the
 * button in that place. Two spies count the choices over the whole of a test, so later
 * expectations include the earlier taps.
 */
#include "support/window.h"
#include "ui/input/switch_input_mode_view.h"
#include "ui/kit/stack.h"

#include <QApplication>
#include <QSignalSpy>

namespace kivra::test {
namespace {

class Switch : public Fixture {
public:
    Switch()
    {
        // The stretch takes the free height, so the view sits at the bottom; the layout also makes
        // the window its parent.
        window->setLayout(column({stretch(), view}));
        pumpEvents();
    }

    // share runs from 0 at the left edge to 1 at the right: on a panel 200 wide, 0.9 taps at 180.
    void tapPanel(double share)
    {
        Box *panel = view->switchBaseView();
        click(panel, QPoint(static_cast<int>(panel->width() * share), 3));
    }

    std::unique_ptr<QWidget> window = makeWindow();
    SwitchInputModeView *view = new SwitchInputModeView;
    QSignalSpy keyboard{view, &SwitchInputModeView::selectedKeyboard};
    QSignalSpy microphone{view, &SwitchInputModeView::selectedMic};
};

TEST_F(Switch, ThePanelWaitsThreeSecondsAndTheAnimationPlaysThreeTimesAlone)
{
    advance(2900ms);
    EXPECT_FALSE(view->switchBaseView()->isVisible());
    EXPECT_TRUE(view->animationView()->isPlaying());
    advance(200ms);
    EXPECT_TRUE(view->switchBaseView()->isVisible());
    EXPECT_TRUE(view->animationView()->isVisible());
    EXPECT_FALSE(view->microphoneButton()->isVisible());

    // Time enough for five plays, so a fourth would show in the count.
    advance(MicrophoneAnimationView::playDuration * 5);
    EXPECT_EQ(view->animationView()->playCount(), 3);
    EXPECT_FALSE(view->animationView()->isPlaying());
    EXPECT_TRUE(view->animationView()->isVisible());  // It rests in the microphone's place.
}

TEST_F(Switch, ATapOnThePanelStopsTheAnimationForGoodAndChoosesByItsHalf)
{
    advance(SwitchInputModeView::panelDelay);
    // The exact middle still belongs to the keyboard half.
    tapPanel(0.5);
    EXPECT_EQ(keyboard.size(), 1);
    EXPECT_THAT(microphone, IsEmpty());
    EXPECT_FALSE(view->animationView()->isVisible());
    EXPECT_TRUE(view->microphoneButton()->isVisible());
    advance(MicrophoneAnimationView::playDuration * 4);
    EXPECT_EQ(view->animationView()->playCount(), 2);  // The interrupted play was the second.

    tapPanel(0.9);
    EXPECT_EQ(microphone.size(), 1);
    click(view->keyboardButton());
    click(view->microphoneButton());
    EXPECT_EQ(keyboard.size(), 2);
    EXPECT_EQ(microphone.size(), 2);
}

TEST_F(Switch, ADisabledMicrophoneShowsItselfButChoosesNothing)
{
    advance(SwitchInputModeView::panelDelay);
    view->setMicrophoneButton(Image::named("accessory_switch_microphone_off"), false);
    click(view->animationView());
    EXPECT_TRUE(view->microphoneButton()->isVisible());
    click(view->microphoneButton());
    tapPanel(0.9);
    // With the microphone off the keyboard half of the panel is silent too; the keyboard button
    // still answers.
    tapPanel(0.1);
    EXPECT_THAT(microphone, IsEmpty());
    EXPECT_THAT(keyboard, IsEmpty());
    click(view->keyboardButton());
    EXPECT_EQ(keyboard.size(), 1);
}

TEST_F(Switch, TheAnimationAnswersTheKeyboardWhereTheMicrophoneWouldBe)
{
    advance(SwitchInputModeView::panelDelay);
    view->setFocus();
    press(Qt::Key_Tab);
    // The animation is the second Tab stop, and Return on it chooses the microphone as a click on
    // the button does.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view->animationView());
    press(Qt::Key_Return);
    EXPECT_EQ(microphone.size(), 1);
}

}  // namespace
}  // namespace kivra::test
