/// The table of card types: for each `cTextType`, how its rows are drawn and counted, what its top area shows and
/// how tall that is. No other file names a type.
#pragma once

#include "ui/cards/card_top.h"

namespace kivra {

/// How the rows between a card's top and its buttons are drawn and measured.
enum class RowStyle {
    none,                ///< No rows: the top body is the whole card.
    valueBeside,         ///< A label, and beside it the value with its unit.
    descriptionBeside,   ///< A label, and beside it the value over its description.
    withRateDate,        ///< The same, and a last line with the date of the rates.
    labelOver,           ///< A label over its value.
    titleOver,           ///< The card's title over the first value, then the other values.
    iconAfterFirst,      ///< From the second row on: an address, a distance, a currency or a telephone, with its label.
    icon,                ///< The same, from the first row.
    bullets,             ///< A label over a list, one bullet a line.
    titleOverAmount,     ///< The card's title over the amount of each row.
    byRowClass,          ///< Each row as its `cTextClass` says: beside, over, or an amount.
    byRowClassMeasured,  ///< The same, and a label below the title tag takes the lines that it needs.
    amountsByRowClass,   ///< The same as by row class, with one row for each amount of a row.
    stock,               ///< A stock's name, its price, and its change.
    placeholder,         ///< A type that the chat does not show: a row that says so.
};

/// How many rows a card has.
enum class RowCount {
    none,
    texts,             ///< One for each of `cTexts`.
    textsAndTitle,     ///< One more, for the title.
    textsAfterFirst,   ///< One less: the first of `cTexts` is not shown.
    textsAndRateDate,  ///< One more for each of `fxTexts`.
    regrouped,         ///< One for each row that the style makes of `cTexts`.
};

/// What a top area adds to its height, beyond its share of the card's width.
enum class TopExtra {
    none,
    messageBelow,       ///< The card's message, under the body.
    conversionMinimum,  ///< The fixed parts of a conversion, whatever the width.
};

/// The height of a top area that draws a body: a share of the card's width, and what it adds.
struct TopHeight {
    double widthShare = 0;
    TopExtra extra = TopExtra::none;
};

/// One card type.
struct CardType {
    RowStyle rows = RowStyle::placeholder;
    RowCount count = RowCount::texts;
    /// What its top area draws when the card has no picture; none hides the top.
    std::optional<CustomType> (*top)(const DorvelCard &card) = nullptr;
    TopHeight topHeight;
};

/// The type of a card, by its `cTextType`; an unknown or missing type shows placeholder rows and no top.
const CardType &cardTypeOf(const DorvelCard &card);

}  // namespace kivra
