/*
 * Puts the input bar, its menus and its overlays into the states a customer meets, saves pictures
 * of them and checks that the controls on screen can be used without a mouse. A test builds a
 * state, lets events or animations run until it stands, then hands the whole window to
 * expectWellDrawnAtBothScales(). expectReachable() looks at the widgets visible at that moment, so
 * it has to be called while the state is still on screen.
 */
#include "support/paths.h"
#include "support/window.h"
#include "ui/input/base_accessory_view.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/input/option_list_view.h"
#include "ui/input/optional_view.h"

#include <QPainter>

namespace kivra::test {
namespace {

QList<DorvelLinkList> links(const QStringList &titles)
{
    QList<DorvelLinkList> found;
    for (const QString &title : titles) {
        DorvelLinkList link;
        link.lText = title;
        found << link;
    }
    return found;
}

/// The input bar at the foot of a chat-coloured window, in each of its looks.
class Gallery : public Fixture {
public:
    Gallery()
    {
        window->setAutoFillBackground(true);
        QPalette colors = window->palette();
        colors.setColor(QPalette::Window, palette::Contents::window);
        window->setPalette(colors);
        bar->setGeometry(0, window->height(), window->width(), 0);
        bar->show();
    }

    /// Saves the picture, and one at three times the size for a closer look.
    void expectWellDrawnAtBothScales(const QString &name)
    {
        expectWellDrawn(*this, window.get(), "input_" + name);
        // The pixmap has three pixels for each point in both directions, and the ratio tells the
        // painter so: a width of 100 points fills 300 pixels without any change to the widgets.
        QPixmap sharp(window->size() * 3);
        sharp.setDevicePixelRatio(3);
        // A new pixmap holds undefined pixels until it is filled.
        sharp.fill(Qt::transparent);
        window->render(&sharp);
        EXPECT_TRUE(sharp.save(buildPath("gallery/input_" + name + "@3x.png")));
    }

    /// Every button and field can be named by a screen reader and reached with Tab.
    void expectReachable()
    {
        for (QWidget *view : visibleViews<QWidget>(window.get())) {
            if (!dynamic_cast<QAbstractButton *>(view) && !dynamic_cast<TextView *>(view))
                continue;
            EXPECT_FALSE(view->accessibleName().isEmpty()) << view->metaObject()->className();
            // Qt::TabFocus is a single bit that StrongFocus and WheelFocus also contain, so this
            // accepts those policies and refuses ClickFocus and NoFocus.
            EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus) << view->accessibleName().toStdString();
        }
    }

    std::unique_ptr<QWidget> window = makeWindow();
    BaseAccessoryView *bar = new BaseAccessoryView(window.get());
};

TEST_F(Gallery, TheSwitchWhileItsAnimationPlays)
{
    bar->show(AccessoryViewTypes::switcher, 0ms);
    // Past the panel's delay and 700 ms into what follows, so the picture catches the panel and
    // the animation together.
    advance(SwitchInputModeView::panelDelay + 700ms);
    expectWellDrawnAtBothScales("switch");
    expectReachable();
}

TEST_F(Gallery, QuickRepliesAboveTheKeyboardLine)
{
    bar->show(AccessoryViewTypes::keyboard, 0ms);
    bar->insertCustomToTopStackView(new KivraMenuView(MenuType::showcase(
        MenuType::Horizontal{}, MenuType::Custom{links({"查詢帳戶餘額", "信用卡帳單", "外幣匯率", "附近分行"})})));
    bar->showScrollingButton();
    advance(400ms);
    expectWellDrawnAtBothScales("quick_replies");
    expectReachable();
}

TEST_F(Gallery, SuggestionsWhileTheCustomerTypes)
{
    bar->show(AccessoryViewTypes::keyboard, 0ms);
    click(bar->textInputAccessoryView()->typingTextView());
    type("信用");
    // The keyword opens the first title and stands in the middle of the second, so both ways of
    // splitting a title are drawn.
    auto *suggestions = new KivraMenuView(MenuType::showcase(
        MenuType::Vertical{},
        MenuType::AutoComplete{{"信用卡帳單查詢", "我的信用卡額度", "申辦信用卡", "信用卡分期付款"}, 300, "信用"}));
    suggestions->setBackgroundColor(palette::Contents::window);
    // The negative y offset casts the shadow upwards, over the content above the menu.
    suggestions->setShadow(Shadow{{0, -8}, 24, palette::Effect::buttomContainer});
    bar->insertAutoComplete(suggestions);
    pumpEvents();
    expectWellDrawnAtBothScales("suggestions");
    expectReachable();
}

TEST_F(Gallery, ALongMessageAndADisabledMicrophone)
{
    bar->show(AccessoryViewTypes::keyboard, 0ms);
    bar->setMicrophoneBotton(Image::named("accessory_switch_microphone_off"), false);
    expectWellDrawnAtBothScales("microphone_off");
    click(bar->textInputAccessoryView()->typingTextView());
    type("請幫我查詢上個月的信用卡消費明細，另外 I would also like to know my available credit limit.");
    expectWellDrawnAtBothScales("long_message");
}

TEST_F(Gallery, TheQuickServicesAndTheOptionList)
{
    bar->show(AccessoryViewTypes::keyboard, 0ms);
    auto *overlay = new OptionalView;
    overlay->present(window.get());
    pumpEvents();
    expectWellDrawnAtBothScales("quick_services");
    expectReachable();
    // The first overlay has to be gone before the list opens, or the next picture and the reach
    // check would take in both.
    overlay->dismiss();

    auto *list = new OptionListView;
    list->present(window.get());
    pumpEvents();
    expectWellDrawnAtBothScales("option_list");
    expectReachable();
}

TEST_F(Gallery, MenusInsideTheTranscriptAndTheVoiceCommandForm)
{
    auto *inMessage =
        new KivraMenuView(MenuType::showcase(MenuType::OnMessageVertical{},
                                             MenuType::Custom{links({"查看更多優惠", "我要申辦", "聯絡客服"})}),
                          window.get());
    inMessage->move(16, 40);
    inMessage->show();
    QList<DorvelLinkList> commands = links({"查餘額", "轉帳給媽媽", "繳信用卡費", "換外幣"});
    for (int index = 0; index < commands.size(); ++index) {
        // Four commands fill two rows of two: indexes 0 to 3 become (1,1), (1,2), (2,1) and (2,2).
        commands[index].lParameter.edit().row = index / 2 + 1;
        commands[index].lParameter.edit().seq = index % 2 + 1;
    }
    // A height of 79 holds both rows: the second starts 45 down, which leaves 34 for its pills.
    auto *floating = new KivraMenuView(MenuType::showcase(MenuType::OnFloating{{343, 79}}, MenuType::Custom{commands}),
                                       window.get());
    floating->move(16, 240);
    floating->show();
    pumpEvents();
    expectWellDrawnAtBothScales("menus_in_transcript");
    expectReachable();
}

}  // namespace
}  // namespace kivra::test
