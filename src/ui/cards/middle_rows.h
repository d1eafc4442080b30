/// The rows between a card's top and its buttons: which kind of row each is, what it shows and where.
#pragma once

#include "content/dorvel_card.h"
#include "ui/kit/text_attributes.h"

#include <QRect>

#include <variant>

namespace kivra {

/// A label over a value, with an optional title tag above and an optional unit before the value.
struct MiddleVerticalInput {
    std::optional<TextInputMode> title;
    TextInputMode top = TextInputMode::text({});
    std::optional<TextInputMode> unit;
    TextInputMode bottom = TextInputMode::text({});
    double cardWidth = 250;
    bool measuresTop = false;  ///< Below a title the label keeps one line, unless the card is a tagged text.
    bool useHtml = false;
    bool paddingTop = true;
    bool paddingBottom = true;
    bool operator==(const MiddleVerticalInput &) const = default;
};

/// A label beside a value, with an optional centre column and title tag.
struct MiddleHorizontalInput {
    std::optional<TextInputMode> title;
    TextInputMode left = TextInputMode::text({});
    TextInputMode right = TextInputMode::text({});
    std::optional<TextInputMode> middle;
    double cardWidth = 250;
    bool operator==(const MiddleHorizontalInput &) const = default;
};

/// A row that shows nothing: the card has no middle rows of its own.
struct BlankRow {
    bool operator==(const BlankRow &) const = default;
};

using MiddleRow = std::variant<BlankRow, MiddleVerticalInput, MiddleHorizontalInput>;

/// Where the parts of a row go, within the card's width.
struct RowGeometry {
    QRect title;
    QRect first;   ///< The label: above, or on the left.
    QRect second;  ///< The value: below, or on the right.
    QRect unit;    ///< Before the value, of a vertical row.
    QRect middle;  ///< The centre column of a horizontal row.
    int height = 0;
};

/// The value with its unit: "NT$" and the like go before it, any other unit on a line of its own.
QString cTextUnit(const QString &cText, const QString &cUnit);
/// The value with its description on a line of its own.
QString cTextDesc(const QString &cText, const QString &cDesc);

/// One row for each amount of a row.
QList<DorvelCText> regroupAmounts(const QList<DorvelCText> &rows);
/// One bulleted row for each text of a row's list.
QList<DorvelCText> regroupTextList(const QList<DorvelCText> &rows);

/// How many middle rows the card shows.
int middleRowCount(const DorvelCard &card);
/// What row `row` of the card shows.
MiddleRow middleRow(const DorvelCard &card, int row);
QList<MiddleRow> middleRows(const DorvelCard &card);

RowGeometry layOut(const MiddleRow &row);
/// The height of the middle area that shows every row in full, padding included; 0 without rows.
int plannedMiddleHeight(const DorvelCard &card);

}  // namespace kivra
