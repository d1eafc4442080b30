/*
 * Checks the menus in two layers. planMenu() is tested without a window: given a menu type it
 * yields the size, the items with their origins and the link behind each, so these cases compare
 * plain values. The fixture then puts a real menu in a window and follows a click or a key press
 * to the signal that reports it, a link for custom menus and a text for suggestions. Fixed titles
 * carry no link, so a click on one reports nothing.
 */
#include "support/links.h"
#include "support/window.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/input/oval_button.h"
#include "ui/kit/label.h"

#include <QApplication>
#include <QSignalSpy>

namespace kivra::test {
namespace {

MenuType suggestions(const QStringList &titles, double maxHeight = 200, const QString &keyword = {})
{
    return MenuType::showcase(MenuType::Vertical{}, MenuType::AutoComplete{titles, maxHeight, keyword});
}

// A link without a title appears as "-", so that it still takes its place in the comparison.
QStringList linkTexts(const QList<DorvelLinkList> &links)
{
    QStringList texts;
    for (const DorvelLinkList &each : links)
        texts << each.lText.value_or("-");
    return texts;
}

TEST(MenuPlan, EachKindOfMenuAsksForItsOwnSize)
{
    const QList<DorvelLinkList> two{link("查餘額"), link("轉帳")};
    const QStringList ten(10, "信用卡");
    // Suggestions are 38 high each: three make 114, while ten would make 380 and are cut to the
    // limit of 200. A horizontal menu is 54 high even with nine links, and a floating one takes
    // the size it is given. Inside a message the width is that of the title plus 49, and two pills
    // of 34 with 12 between them make 80.
    const struct {
        MenuType type;
        QSize size;
    } cases[] = {
        {MenuType::showcase(MenuType::Horizontal{}, MenuType::Custom{QList<DorvelLinkList>(9, link("常用功能"))}),
         {375, 54}},
        {suggestions({"a", "b", "c"}), {375, 114}},
        {suggestions(ten), {375, 200}},
        {MenuType::showcase(MenuType::Vertical{}, MenuType::Custom{two}), {375, 92}},
        {MenuType::showcase(MenuType::OnFloating{{300, 79}}, MenuType::Custom{two}), {300, 79}},
        {MenuType::showcase(MenuType::OnMessageVertical{}, MenuType::Custom{two}),
         {titleWidth("查餘額") + 49, 34 * 2 + 12}},
        {MenuType::showcase(MenuType::OnMessageVertical{}, MenuType::Custom{}), {0, 0}},
        {MenuType::grid(), {0, 0}},
    };
    for (const auto &[type, size] : cases)
        EXPECT_EQ(planMenu(type).size, size) << type.titles().join(",").toStdString();
    EXPECT_TRUE(planMenu(MenuType::grid()).items.isEmpty());
}

TEST(MenuPlan, AFloatingMenuOrdersByRowThenPlaceAndLinesThemUp)
{
    // The input order is (2,1), (1,2), (1,1), none, (1,1) again. The link without a place sorts to
    // the front, and the two with the same place keep the order they came in.
    const MenuType type =
        MenuType::showcase(MenuType::OnFloating{{335, 200}},
                           MenuType::Custom{{link("(2,1)", 2, 1), link("(1,2)", 1, 2), link("(1,1)", 1, 1),
                                             link("none"), link("(1,1) again", 1, 1)}});
    EXPECT_THAT(type.titles(), ElementsAre("none", "(1,1)", "(1,1) again", "(1,2)", "(2,1)"));
    const MenuPlan plan = planMenu(type);
    ASSERT_EQ(plan.items.size(), 5);
    EXPECT_EQ(plan.items[1].link->lText, "(1,1)");
    // The first link opens the first line, whatever its row; the rest of row 1 follows it, 10 points apart.
    EXPECT_EQ(plan.items[0].origin, QPoint(0, 0));
    for (int index : {1, 2, 3})
        EXPECT_EQ(plan.items[index].origin,
                  QPoint(plan.items[index - 1].origin.x() + plan.items[index - 1].size.width() + 10, 0));
    // The change from row 1 to row 2 starts a new line at the left edge, 45 lower.
    EXPECT_EQ(plan.items[4].origin, QPoint(0, 45));
}

TEST(MenuPlan, OutsideFloatingMenusLinksKeepTheirOrderAndFixedTitlesReportNothing)
{
    // Rows 2 and 1 would swap places in a floating menu; here they stay as given.
    const MenuType quickReplies =
        MenuType::showcase(MenuType::Horizontal{}, MenuType::Custom{{link("b", 2), link("a", 1)}});
    EXPECT_THAT(linkTexts({*planMenu(quickReplies).items[0].link, *planMenu(quickReplies).items[1].link}),
                ElementsAre("b", "a"));
    EXPECT_THAT(sortedLinkList(quickReplies.itemType()), SizeIs(2));
    EXPECT_THAT(sortedLinkList(MenuType::Modify{}), IsEmpty());

    const MenuPlan modify = planMenu(MenuType::showcase(MenuType::Vertical{}, MenuType::Modify{}));
    EXPECT_THAT(MenuType::showcase(MenuType::Vertical{}, MenuType::Modify{}).titles(),
                ElementsAre("轉帳金額", "收款人", "轉出帳號", "不修改"));
    for (const MenuItem &item : modify.items)
        EXPECT_FALSE(item.link);
}

TEST(MenuPlan, OnlyTheFirstMatchOfTheKeywordIsSetHeavierInAnyLetterCase)
{
    // match is the index of the heavier run, -1 for none. A keyword in the middle gives three runs
    // and keeps the title's own spelling: "visa" finds "Visa". One at the start gives no empty run
    // before it, and its second occurrence stays in the plain rest. An empty keyword matches
    // nothing.
    const struct {
        QString title, keyword;
        QStringList parts;
        int match;
    } cases[] = {
        {"我的Visa卡帳單", "visa", {"我的", "Visa", "卡帳單"}, 1},
        {"轉帳轉帳", "轉帳", {"轉帳", "轉帳"}, 0},
        {"外幣匯率", "台幣", {"外幣匯率"}, -1},
        {"外幣匯率", "", {"外幣匯率"}, -1},
    };
    for (const auto &[title, keyword, parts, match] : cases) {
        const AttributedText runs = highlightedTitle(title, keyword);
        ASSERT_EQ(runs.size(), parts.size()) << title.toStdString();
        for (int index = 0; index < runs.size(); ++index) {
            EXPECT_EQ(runs[index].text, parts[index]);
            EXPECT_EQ(runs[index].font, index == match ? fonts::body2M() : fonts::body2R()) << title.toStdString();
            EXPECT_EQ(runs[index].textColor, palette::Text::primary);
        }
    }
}

class Menu : public Fixture {
public:
    // The menu has its height as soon as it is constructed, which lets it be placed against the
    // bottom edge here. A second call leaves the first menu in the window, under the new one.
    KivraMenuView *show(const MenuType &type)
    {
        auto *menu = new KivraMenuView(type, window.get());
        menu->setGeometry(0, window->height() - menu->height(), window->width(), menu->height());
        menu->show();
        pumpEvents();
        return menu;
    }

    std::unique_ptr<QWidget> window = makeWindow();
};

TEST_F(Menu, ATappedPillReportsItsLinkOnceAndATappedSuggestionItsWholeText)
{
    KivraMenuView *menu =
        show(MenuType::showcase(MenuType::OnFloating{{335, 79}},
                                MenuType::Custom{{link("轉帳", 2, 1), link("查餘額", 1, 2), link("繳費", 1, 1)}}));
    const QSignalSpy links(menu, &KivraMenuView::didSelectLinkList);
    click(window.get(), "查餘額");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].value<DorvelLinkList>().lText, "查餘額");

    // The keyword splits this title into two runs, 信用卡 and 額度, and the signal has to carry them
    // joined again.
    KivraMenuView *list = show(suggestions({"信用卡帳單", "信用卡額度"}, 200, "額度"));
    const QSignalSpy chosen(list, &KivraMenuView::didSelectAutoComplete);
    click(window.get(), "信用卡額度");
    EXPECT_THAT(chosen, ElementsAre(QVariantList{"信用卡額度"}));
}

TEST_F(Menu, QuickRepliesScrollSidewaysAndAnswerTheKeyboard)
{
    QList<DorvelLinkList> links;
    for (const char *text : {"查詢帳戶餘額", "最近交易明細", "信用卡帳單", "外幣匯率", "附近分行", "常見問題"})
        links << link(text);
    KivraMenuView *menu = show(MenuType::showcase(MenuType::Horizontal{}, MenuType::Custom{links}));
    EXPECT_EQ(menu->height(), 54);
    ASSERT_TRUE(menu->collectionView()->canScroll());
    const QSignalSpy chosen(menu, &KivraMenuView::didSelectLinkList);

    // The last pill starts out to the right of the visible part, so the row is scrolled before the
    // click.
    wheel(menu->collectionView(), {-20, 0});
    click(window.get(), "常見問題");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<DorvelLinkList>().lText, "常見問題");

    menu->collectionView()->scrollTo(0);
    pumpEvents();
    // From the focused row one Tab leads to its first pill, and Return then does what a click
    // does.
    menu->collectionView()->setFocus();
    press(Qt::Key_Tab);
    ASSERT_TRUE(dynamic_cast<OvalButtonView *>(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "查詢帳戶餘額");
    press(Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1][0].value<DorvelLinkList>().lText, "查詢帳戶餘額");
}

TEST_F(Menu, TheFixedTitlesOfAMenuOfChangesReportNothing)
{
    KivraMenuView *menu = show(MenuType::showcase(MenuType::Vertical{}, MenuType::Modify{}));
    const QSignalSpy chosen(menu, &KivraMenuView::didSelectLinkList);
    click(window.get(), "收款人");
    EXPECT_THAT(chosen, IsEmpty());
}

}  // namespace
}  // namespace kivra::test
