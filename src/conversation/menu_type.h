#pragma once

#include "content/dorvel_link_list.h"

#include <QSizeF>
#include <QStringList>

#include <variant>

namespace kivra {

/// What a menu lists and where it stands.
struct MenuType {
    /// A menu that floats over a voice-command form, at that size.
    struct OnFloating {
        QSizeF cellSize;
    };
    struct Horizontal {};         ///< Quick replies above the input bar.
    struct Vertical {};           ///< Suggestions while the customer types.
    struct OnMessageVertical {};  ///< Links inside the transcript.
    using Position = std::variant<OnFloating, Horizontal, Vertical, OnMessageVertical>;

    struct Custom {
        QList<DorvelLinkList> links;
    };
    struct AutoComplete {
        QStringList texts;
        double maxHeight = 0;  ///< The most that the list may take, in points.
        QString keyword;       ///< What the customer has typed.
    };
    struct Modify {};
    using ItemType = std::variant<Custom, AutoComplete, Modify>;

    struct Showcase {
        Position position;
        ItemType itemType;
    };
    struct Grid {};

    std::variant<Showcase, Grid> value;

    static MenuType showcase(Position position, ItemType itemType) { return {Showcase{position, std::move(itemType)}}; }
    static MenuType grid() { return {Grid{}}; }

    /// The items' texts in the order in which they are shown; computed anew at each call.
    QStringList titles() const;

    /// The links of a floating menu in the order of their lines, and within a line of their places; others unchanged.
    static QList<DorvelLinkList> sortedForFloating(QList<DorvelLinkList> links);
};

}  // namespace kivra
