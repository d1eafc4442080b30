#pragma once

#include "conversation/menu_type.h"
#include "ui/kit/text_attributes.h"

#include <QColor>
#include <QMargins>
#include <QRect>

namespace kivra {

/// What one item of a menu shows, and what a tap on it reports.
struct MenuItem {
    QString title;
    QSize size;
    QPoint origin;                       ///< In a floating menu, where the item sits; elsewhere the list places it.
    std::optional<DorvelLinkList> link;  ///< What a pill reports; none for the fixed titles.
    bool isSuggestion = false;           ///< A full-width suggestion row rather than a pill.
};

/// How a menu lays out its items.
enum class MenuArrangement {
    row,     ///< One row that scrolls sideways.
    column,  ///< One column that scrolls, or not.
    fixed,   ///< Each item at its own origin.
};

/// A menu as it is drawn, worked out from its type alone.
struct MenuPlan {
    QSize size{0, 0};  ///< What the menu asks its host for.
    MenuArrangement arrangement = MenuArrangement::fixed;
    QMargins insets;
    int spacing = 0;
    bool scrolls = false;
    bool showsScrollBar = false;
    QColor background = palette::clear;
    QString keyword;  ///< Set in the matching part of each suggestion.
    QList<MenuItem> items;
};

MenuPlan planMenu(const MenuType &type);

/// The width of a pill's title: one line of the menu's button font.
int titleWidth(const QString &title);

/// The suggestion with the first match of the keyword, in any letter case, in a heavier weight.
AttributedText highlightedTitle(const QString &title, const QString &keyword);

}  // namespace kivra
