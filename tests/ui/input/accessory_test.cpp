/*
 * Docks one input bar at the foot of a window and checks, as time is advanced, which line it
 * shows, how high it is, which completions run and which clicks it lets through. Completions made
 * by note() collect in one list in the order they ran, and a spy counts the bar's notices beside
 * them, so an overtaken change can be told from a finished one. The shadow test reads darkness
 * from a grab of the screen instead.
 */
#include "support/window.h"
#include "ui/input/base_accessory_view.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/kit/button.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

namespace kivra::test {
namespace {

using Types = AccessoryViewTypes;

MenuType quickReplies(const QStringList &titles)
{
    QList<DorvelLinkList> links;
    for (const QString &title : titles) {
        DorvelLinkList link;
        link.lText = title;
        links << link;
    }
    return MenuType::showcase(MenuType::Horizontal{}, MenuType::Custom{links});
}

/// The bar docked at the bottom of a window, over a button that stands for the transcript.
class InputBar : public Fixture {
public:
    InputBar()
    {
        transcript->setGeometry(window->rect());
        transcript->show();
        bar->setGeometry(0, window->height(), window->width(), 0);
        bar->invalidateIntrinsicContentSize();
        bar->show();
        pumpEvents();
    }

    /// Records each completion with its finished flag.
    BaseAccessoryView::Completion note(const QString &name)
    {
        // The name is captured by value because the completion runs after note() has returned; the
        // fixture is captured by pointer and must still be alive then. A finished change adds
        // "switcher", one cut short adds "switcher (overtaken)".
        return [this, name](bool finished) { completed << name + (finished ? "" : " (overtaken)"); };
    }

    std::unique_ptr<QWidget> window = makeWindow();
    // Created before the bar, so it lies under it: among siblings Qt stacks the later child on
    // top.
    Button *transcript = new Button("transcript", window.get());
    BaseAccessoryView *bar = new BaseAccessoryView(window.get());
    QSignalSpy updates{bar, &BaseAccessoryView::requestMsgsViewFrameUpdate};
    QStringList completed;
};

TEST_F(InputBar, AChangeSlidesOutAndInAndEndsWithItsNotice)
{
    bar->show(Types::switcher, 300ms, note("switcher"));
    // The change has two phases of 300 ms. At 250 ms the first is still running and no line is
    // set, at 350 ms the new line is sliding in, and at 650 ms both are over and the completion
    // has run.
    advance(250ms);
    EXPECT_EQ(bar->currentLine(), nullptr);
    advance(100ms);
    EXPECT_EQ(bar->currentLine(), bar->switchAccessoryView());
    EXPECT_THAT(completed, IsEmpty());
    advance(300ms);
    EXPECT_THAT(completed, ElementsAre("switcher"));
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(bar->geometry().bottom(), window->rect().bottom());
    EXPECT_EQ(bar->bottomStackView()->geometry().bottom(), bar->rect().bottom());
    EXPECT_EQ(bar->intrinsicContentSize().height(), SwitchInputModeView::height);
}

TEST_F(InputBar, OfOverlappingChangesTheLatestWinsAndEveryCompletionRuns)
{
    bar->show(Types::switcher, 300ms, note("switcher"));
    advance(200ms);
    // Each new request cuts the running one short, whose completion then gets false. The keyboard
    // is overtaken 400 ms into its 600, while it slides in, and "away" with no time passed at all.
    bar->show(Types::keyboard, 300ms, note("keyboard"));
    advance(400ms);
    bar->show(Types::none, 300ms, note("away"));
    bar->show(Types::switcher, 300ms, note("back"));
    advance(2s);
    EXPECT_EQ(bar->currentLine(), bar->switchAccessoryView());
    EXPECT_THAT(completed, ElementsAre("switcher (overtaken)", "keyboard (overtaken)", "away (overtaken)", "back"));
    // Overtaken changes send no notice, so four requests leave a count of one.
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(bar->bottomStackView()->geometry().bottom(), bar->rect().bottom());

    bar->show(Types::keyboard, 300ms, note("slow"));
    advance(100ms);
    // This call names no line, yet it carries the pending change to the keyboard to its end. With
    // 0ms it does so before returning, so the checks need no advance().
    bar->animationAccessoryView(0ms, note("at once"));
    EXPECT_EQ(bar->currentLine(), bar->textInputAccessoryView());
    EXPECT_THAT(completed.mid(4), ElementsAre("slow (overtaken)", "at once"));
    EXPECT_EQ(bar->bottomStackView()->geometry().bottom(), bar->rect().bottom());
}

TEST_F(InputBar, NoneSlidesTheBarAwayWithItsLineAndTheVoiceChangeCallsOnlyItsListener)
{
    bar->show(Types::keyboard, 0ms);
    // none moves the line out below the bar but leaves it as the current one, so currentLine()
    // still returns the text line afterwards.
    bar->show(Types::none, 300ms, note("away"));
    advance(400ms);
    EXPECT_THAT(completed, ElementsAre("away"));
    EXPECT_EQ(bar->currentLine(), bar->textInputAccessoryView());
    EXPECT_TRUE(bar->isScrollingButtonHidden());
    EXPECT_GE(bar->bottomStackView()->y(), bar->height());

    auto *voiceBar = new Box(palette::white);
    voiceBar->setFixedHeight(77);
    int resets = 0;
    bar->setVoiceInputAccessoryView(voiceBar, [&] { ++resets; });
    const QSignalSpy voice(bar, &BaseAccessoryView::onVoiceClicked);
    bar->show(Types::voice, 300ms, note("voice"));
    advance(1s);
    // A change to voice reports through onVoiceClicked(true). The completion passed to show() is
    // not called, so the list stays at "away".
    EXPECT_THAT(voice, ElementsAre(QVariantList{true}));
    EXPECT_THAT(completed, ElementsAre("away"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(bar->currentLine(), voiceBar);
    EXPECT_EQ(bar->intrinsicContentSize().height(), 77);
}

TEST_F(InputBar, TheSwitchLeadsToTheKeyboardWithTwoNotices)
{
    bar->show(Types::switcher, 0ms);
    advance(SwitchInputModeView::panelDelay);
    // Drops the notices of the set-up, so that the two counted below belong to the click.
    updates.clear();
    click(bar->switchAccessoryView()->keyboardButton());
    advance(1s);
    EXPECT_EQ(bar->currentLine(), bar->textInputAccessoryView());
    EXPECT_EQ(updates.size(), 2);
}

TEST_F(InputBar, ClearingTheTopDeletesTheMenuSoThatNoStalePointerSurvives)
{
    QPointer<KivraMenuView> menu = new KivraMenuView(quickReplies({"查餘額", "轉帳"}));
    int completions = 0;
    bar->insertCustomToTopStackView(menu, [&] { ++completions; });
    pumpEvents();
    EXPECT_EQ(bar->cacheTopView(), menu);
    EXPECT_EQ(bar->intrinsicContentSize().height(), 54);

    // Two rows of 38 make the height of 76 checked below, well under the limit of 300. The quick
    // replies are hidden meanwhile, not deleted.
    QPointer<KivraMenuView> suggestions = new KivraMenuView(
        MenuType::showcase(MenuType::Vertical{}, MenuType::AutoComplete{{"信用卡帳單", "信用卡額度"}, 300, "信用"}));
    bar->insertAutoComplete(suggestions);
    pumpEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(bar->intrinsicContentSize().height(), 76);
    bar->insertAutoComplete(nullptr);
    pumpEvents();
    EXPECT_TRUE(suggestions.isNull());
    EXPECT_TRUE(menu->isVisible());

    bar->insertCustomToTopStackView(nullptr);
    EXPECT_FALSE(menu.isNull());  // Not before the next turn of the event loop.
    pumpEvents();
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(bar->cacheTopView(), nullptr);
    EXPECT_EQ(bar->intrinsicContentSize().height(), 0);
    // The completion given with the menu waits for time to pass, not for a turn of the event loop.
    // It still runs, once, although the menu is deleted by then.
    EXPECT_EQ(completions, 0);
    advance(300ms);
    EXPECT_EQ(completions, 1);
}

TEST_F(InputBar, ClicksOnItsClearPartsReachTheTranscriptBehind)
{
    const QSignalSpy behind(transcript, &QAbstractButton::clicked);
    bar->show(Types::keyboard, 0ms);
    bar->insertCustomToTopStackView(new KivraMenuView(quickReplies({"查餘額"})));
    pumpEvents();
    // Beside the pill, in the strip above it, where only the hidden button would be.
    click(transcript, bar->mapTo(window.get(), QPoint(20, 10)));
    EXPECT_EQ(behind.size(), 1);

    bar->showScrollingButton();
    advance(400ms);
    const QSignalSpy scrolled(bar, &BaseAccessoryView::onScrollingButtonClicked);
    click(bar->scrollingButton());
    EXPECT_EQ(scrolled.size(), 1);
    // Still one: the visible button keeps its click, while the clear strip let the earlier one
    // through.
    EXPECT_EQ(behind.size(), 1);
    advance(400ms);
    EXPECT_FALSE(bar->scrollingButton()->isVisible());
}

TEST_F(InputBar, TheTopStackSlidesAwayWithoutChangingTheBarsSize)
{
    bar->show(Types::keyboard, 0ms);
    bar->insertCustomToTopStackView(new KivraMenuView(quickReplies({"查餘額"})));
    pumpEvents();
    const int height = bar->height();
    bar->hideTopStackView(true);
    advance(400ms);
    EXPECT_FALSE(bar->topStackView()->isVisible());
    EXPECT_EQ(bar->height(), height);
    bar->hideTopStackView(false);
    advance(400ms);
    EXPECT_TRUE(bar->topStackView()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it:
    // the stack touches the line without gap or overlap.
    EXPECT_EQ(bar->topStackView()->geometry().bottom() + 1, bar->bottomStackView()->y());
}

/// How much darker than the window the ring just around the button is on screen, as the window last painted it.
double shadowAround(const QWidget *window, const QWidget *button)
{
    // Delivers the pending paint requests first, or the grab could show the window as it was
    // before the last change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    const QRect frame(button->mapTo(window, QPoint()), button->size());
    const QRect ring = frame.adjusted(-6, -6, 6, 10);
    double darkness = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            // Skips the button itself, so that its own colours do not count as shadow. Outside it
            // a white pixel adds 0 and a black one 255.
            if (!frame.contains(x, y))
                darkness += 255 - qGray(screen.pixel(x, y));
        }
    }
    return darkness;
}

TEST_F(InputBar, TheButtonBackToTheNewestMessageCastsAShadowAsFaintAsItIsWhileItFades)
{
    transcript->hide();  // A plain window around the button.
    bar->show(Types::keyboard, 0ms);
    pumpEvents();
    const QWidget *button = bar->scrollingButton();
    // Darkness of the bare surroundings, read while the button is hidden and taken off each later
    // reading.
    const double none = shadowAround(window.get(), button);
    bar->showScrollingButton();
    advance(400ms);
    const double full = shadowAround(window.get(), button) - none;
    ASSERT_GT(full, 1000);

    // Hiding comes first because the button is fully shown at this point. 150 ms lies inside the
    // fade, and 450 ms in all lies past its end.
    for (const bool showing : {false, true}) {
        showing ? bar->showScrollingButton() : bar->hideScrollingButton();
        advance(150ms);
        const double opacity = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect())->opacity();
        const double midway = shadowAround(window.get(), button) - none;
        // The opacity is read from the effect itself, so the check does not depend on the exact
        // moment in the fade: at an opacity of 0.4 the ring must have between 25% and 55% of its
        // full darkness.
        EXPECT_NEAR(midway / full, opacity, 0.15) << (showing ? "fading in" : "fading out") << " at " << opacity;
        advance(300ms);
        EXPECT_NEAR((shadowAround(window.get(), button) - none) / full, showing ? 1 : 0, 0.02);
    }
}

TEST_F(InputBar, WithoutVoiceBothMicrophonesGoOff)
{
    // The text line is made when first wanted: after the microphone went off here, before it in the second bar.
    EXPECT_EQ(bar->madeTextInputAccessoryView(), nullptr);
    auto *typedFirst = new BaseAccessoryView(window.get());
    typedFirst->textInputAccessoryView();
    for (BaseAccessoryView *each : {bar, typedFirst}) {
        // true leaves the switch view's microphone enabled, as checked below, but the button of
        // the text line goes off all the same.
        each->setMicrophoneBotton(Image::named("accessory_switch_microphone_off"), true);
        EXPECT_FALSE(each->textInputAccessoryView()->sendButtonEnable());
        EXPECT_FALSE(each->textInputAccessoryView()->sendButton()->isEnabled());
    }
    EXPECT_TRUE(bar->switchAccessoryView()->microphoneButton()->isEnabled());
    bar->setMicrophoneBotton(Image::named("accessory_switch_microphone_off"), false);
    EXPECT_FALSE(bar->switchAccessoryView()->microphoneButton()->isEnabled());
}

}  // namespace
}  // namespace kivra::test
