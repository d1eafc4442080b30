/*
 * Works out a menu's size, arrangement and items as plain data, before any widget is built. The
 * planner branches on the menu's position, and the branches differ mainly in where widths and
 * heights come from: measured titles, the screen or the caller's cell size. Pills are measured and
 * paired with their links by one helper, except in a floating menu, which also has to place them.
 * Splitting a suggestion around its keyword is a separate step that takes only the two strings.
 */
#include "ui/input/menu_plan.h"

#include "base/collections.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"

#include <algorithm>

namespace kivra {

namespace {

/// Beyond the title's own width and its two insets, a pill keeps a little room so that no title is ever cut.
constexpr int pillSlack = 9;
constexpr int pillHeight = KivraMenuViewLayout::buttonHeight;
constexpr int floatingColumnSpacing = 10;
constexpr int floatingLineSpacing = 11;
constexpr int platformLineSpacing = 10;

int pillWidth(const QString &title)
{
    return titleWidth(title) + horizontal(OvalCellLayout::buttonTitlePaddings) + pillSlack;
}

QList<MenuItem> pills(const QStringList &titles, const MenuType::ItemType &itemType)
{
    // Titles and links pair up by index. A title past the end of the links, or in a menu that is
    // not custom, keeps an empty link, and a tap on it reports nothing.
    const auto *custom = std::get_if<MenuType::Custom>(&itemType);
    QList<MenuItem> items;
    for (qsizetype index = 0; index < titles.size(); ++index) {
        MenuItem item{.title = titles[index], .size = {pillWidth(titles[index]), pillHeight}};
        if (custom && index < custom->links.size())
            item.link = custom->links[index];
        items << item;
    }
    return items;
}

/// Lines by the links' row numbers, one after another within a line.
MenuPlan floating(QSize cellSize, const MenuType::ItemType &itemType)
{
    // The size is the caller's and does not grow with the pills placed below.
    MenuPlan plan{.size = cellSize, .background = palette::white};
    QPoint next;
    for (const DorvelLinkList &link : sortedLinkList(itemType)) {
        const QString title = link.lText.value_or(QString());
        // No slack is added here, so a floating pill is 9 narrower than pillWidth() would make it
        // for the same title.
        const QSize size(titleWidth(title) + horizontal(OvalCellLayout::buttonTitlePaddings), pillHeight);
        const qint64 row = link.lParameter ? link.lParameter->row.value_or(0) : 0;
        // Row numbers count from 1. Links in rows 1, 1 and 2 get the tops 0, 0 and pillHeight +
        // 11, and the third starts again at the left edge. A new line begins whenever the top
        // changes, so links of one row must come one after another.
        const int lineTop = static_cast<int>((pillHeight + floatingLineSpacing) * (row - 1));
        if (!plan.items.isEmpty() && lineTop != next.y())
            next = {0, lineTop};
        plan.items << MenuItem{.title = title, .size = size, .origin = next, .link = link};
        next.rx() += size.width() + floatingColumnSpacing;
    }
    return plan;
}

}  // namespace

MenuPlan planMenu(const MenuType &type)
{
    // A grid gets the default plan: no size, no items and the fixed arrangement, for which the
    // menu view builds neither cells nor a list.
    if (type.isGrid())
        return {};
    const QStringList titles = type.titles();
    const auto n = static_cast<int>(titles.size());
    const int screenWidth = KivraMenuViewLayout::width();

    // The visitor needs a handler for every kind of position, so a new kind without one does not
    // compile.
    return std::visit(
        Overloaded{
            [&](const MenuType::OnFloating &position) { return floating(position.cellSize, type.itemType()); },
            [&](const MenuType::Horizontal &) {
                return MenuPlan{
                    .size = {screenWidth, KivraMenuViewLayout::height},
                    .arrangement = MenuArrangement::row,
                    .insets =
                        edgeInsets(10, KivraMenuViewLayout::collectionInset, 10, KivraMenuViewLayout::collectionInset),
                    .spacing = KivraMenuViewLayout::collectionCellInset,
                    .scrolls = true,
                    .items = pills(titles, type.itemType()),
                };
            },
            [&](const MenuType::Vertical &) {
                // Suggestions have their own plan: rows as wide as the screen, with a height that
                // stops at maxHeight. If maxHeight equals three rows, two suggestions take two
                // rows, while five take three and the rest are reached by scrolling.
                if (const auto *autoComplete = std::get_if<MenuType::AutoComplete>(&type.itemType())) {
                    const int rows = KivraMenuViewLayout::autoButtonHeight * n;
                    MenuPlan plan{
                        .size = {screenWidth, std::min(rows, static_cast<int>(autoComplete->maxHeight))},
                        .arrangement = MenuArrangement::column,
                        .scrolls = true,
                        .showsScrollBar = true,
                        .keyword = autoComplete->keyword,
                    };
                    for (const QString &title : titles)
                        plan.items << MenuItem{.title = title,
                                               .size = {screenWidth, KivraMenuViewLayout::autoButtonHeight},
                                               .isSuggestion = true};
                    return plan;
                }
                MenuPlan plan{
                    .size = {screenWidth, (pillHeight + KivraMenuViewLayout::collectionCellInset) * n},
                    .arrangement = MenuArrangement::column,
                    .insets = edgeInsets(KivraMenuViewLayout::autoButtonVerticalInset,
                                         KivraMenuViewLayout::autoButtonHorizontalLeftInset,
                                         KivraMenuViewLayout::autoButtonVerticalInset,
                                         KivraMenuViewLayout::autoButtonHorizontalRightInset),
                    .spacing = platformLineSpacing,
                    .scrolls = true,
                    .showsScrollBar = true,
                    .items = pills(titles, type.itemType()),
                };
                // The measured widths from pills() are overwritten, so that all pills in this
                // column are equally wide.
                for (MenuItem &item : plan.items)
                    item.size.setWidth(KivraMenuViewLayout::buttonWidth());
                return plan;
            },
            [&](const MenuType::OnMessageVertical &) {
                MenuPlan plan{
                    .arrangement = MenuArrangement::column,
                    .spacing = KivraMenuViewLayout::collectionCellInset,
                    .items = pills(titles, type.itemType()),
                };
                // This column does not scroll, so its size must hold everything: the widest pill,
                // and n pills with n - 1 gaps. Three pills make three heights and two gaps. With n
                // = 0 the sum would be minus one gap, which the max below turns into 0.
                int widest = 0;
                for (const MenuItem &item : std::as_const(plan.items))
                    widest = std::max(widest, item.size.width());
                // Without titles there is nothing to show, and the menu takes no room.
                plan.size = {n > 0 ? widest : 0,
                             std::max(0, pillHeight * n + KivraMenuViewLayout::collectionCellInset * (n - 1))};
                return plan;
            },
        },
        type.position());
}

int titleWidth(const QString &title)
{
    return textSize(title, OvalCellLayout::buttonFont(), {.height = pillHeight, .lines = 1}).width();
}

AttributedText highlightedTitle(const QString &title, const QString &keyword)
{
    const TextAttributes plain{.text = title, .font = fonts::body2R(), .alignment = Qt::AlignLeft};
    // Searching for an empty string would succeed at index 0 and yield an empty highlighted run,
    // so an empty keyword counts as not found.
    const qsizetype found = keyword.isEmpty() ? -1 : title.indexOf(keyword, 0, Qt::CaseInsensitive);
    if (found < 0)
        return {plain};
    const auto part = [&](qsizetype from, qsizetype length, const QFont &font) {
        TextAttributes run = plain;
        run.text = title.mid(from, length);
        run.font = font;
        return run;
    };
    // For the title "Travel card" and the keyword "CARD", the match is at 7 with length 4: the
    // runs are "Travel " and "card", the second one heavier. As 7 + 4 is the title's length, no
    // tail follows. The text is cut from the title, so it keeps the title's letter case. The
    // guards keep empty runs out, and a length of -1 means up to the end.
    AttributedText runs;
    if (found > 0)
        runs << part(0, found, fonts::body2R());
    runs << part(found, keyword.size(), fonts::body2M());
    if (found + keyword.size() < title.size())
        runs << part(found + keyword.size(), -1, fonts::body2R());
    return runs;
}

}  // namespace kivra
