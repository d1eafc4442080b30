#pragma once

#include "content/dorvel_link_list.h"

#include <QSize>
#include <QStringList>

#include <variant>

namespace kivra {

/// How a menu of choices is shown: where it sits and what its items are. It decides everything about a menu.
class MenuType {
public:
    /// Inside a row of the voice-command form, with the row's size.
    struct OnFloating {
        QSize cellSize;
    };
    struct Horizontal {};         ///< Quick replies above the input bar, in one row that scrolls sideways.
    struct Vertical {};           ///< A column above the input bar.
    struct OnMessageVertical {};  ///< A column inside the transcript.
    using Position = std::variant<OnFloating, Horizontal, Vertical, OnMessageVertical>;

    struct Custom {
        QList<DorvelLinkList> links;
    };
    struct AutoComplete {
        QStringList suggestions;
        double maxHeight = 0;
        QString keyword;  ///< What the customer typed.
    };
    struct Modify {};
    using ItemType = std::variant<Custom, AutoComplete, Modify>;

    static MenuType grid() { return {}; }
    static MenuType showcase(Position position, ItemType itemType)
    {
        MenuType type;
        type.m_showcase = Showcase{position, std::move(itemType)};
        return type;
    }

    bool isGrid() const { return !m_showcase; }

    /// Of a showcase; a grid answers a horizontal position and no links.
    const Position &position() const;
    const ItemType &itemType() const;

    template <class Kind>
    bool is() const
    {
        return m_showcase && std::holds_alternative<Kind>(m_showcase->position);
    }

    /// One per item: the links' titles (by row, then place, for a floating menu), the suggestions, or the fixed four.
    QStringList titles() const;

private:
    struct Showcase {
        Position position;
        ItemType itemType;
    };
    std::optional<Showcase> m_showcase;
};

/// The links of a floating menu in the order shown: by row, then by place in the row; a missing value counts as 0
/// and equals keep their order. Any other item type has none.
QList<DorvelLinkList> sortedLinkList(const MenuType::ItemType &itemType);

}  // namespace kivra
