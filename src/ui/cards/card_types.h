/// The table of card types: for each `cTextType`, how its rows are drawn and counted, what its top area shows and
/// how tall that is; and beside it the table of header kinds: for each `cImageTextType` of a card's picture, what
/// its header shows, where and how tall. No other file names a type or a kind.
#pragma once

#include "ui/cards/card_top.h"
#include "ui/kit/layout_tables.h"

#include <QHash>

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
/// Every card type, by its `cTextType`.
const QHash<QString, CardType> &cardTypes();

/// Which texts of its picture's data a header shows.
enum class HeaderTexts {
    none,        ///< None: the picture alone.
    groups,      ///< Each title over its text, in the colours that the bank gives them.
    tagLine,     ///< The picture's tag.
    titledRows,  ///< Each title over its text, all on the left.
    firstText,   ///< The text of the first group.
    firstTitle,  ///< The title of the first group, in white, broken where the bank breaks it.
};

/// How a header draws its one text, when it shows a tag line or a first text.
struct HeaderTextLook {
    QFont (*font)() = nullptr;
    QColor color;
    Qt::Alignment alignment;
    int lines = 0;
};

/// The gap above each group of a header's texts but the first: points, or a share of the header's height.
struct HeaderTextGap {
    int points = 0;
    double heightShare = 0;
};

/// What a header shows, where its texts stand over its picture, and how far apart.
struct HeaderLayout {
    HeaderTexts texts = HeaderTexts::none;
    Position position = Position::noCard;
    HeaderTextLook look;
    HeaderTextGap gap;
};

/// What a header does when the picture that it names is not one of ours.
enum class WithoutOwnPicture {
    unchanged,   ///< Nothing: the kind does not look at its picture.
    textsAlone,  ///< Its texts stand alone, inside the header's padding.
    onACard,     ///< Its picture is shown on a card's face, its texts over it.
};

/// One kind of card header, by the picture's `cImageTextType`: what it shows, where, and how tall it is.
struct HeaderKind {
    HeaderLayout layout;
    /// What it shows instead on one channel.
    std::optional<std::pair<NetworkEnvironment, HeaderLayout>> onChannel;
    double heightShare = StockInfoLayout::scaleOfHeight;  ///< Of the card's width.
    bool measuresTexts = false;                           ///< Its texts and notice give its height, when it has texts.
    bool withTagAndNotice = false;  ///< The picture's tag at its corner, and the card's message at its foot.
    bool onWhite = false;           ///< Its texts stand on white, whatever background the picture names.
    WithoutOwnPicture withoutOwnPicture = WithoutOwnPicture::unchanged;
    /// Pictures of ours, by a part of their names, that make the header a stock's figures instead.
    QStringList stockPictures;
};

/// The kind of a card's header; a missing or unknown kind shows the picture alone.
const HeaderKind &headerKindOf(const DorvelCImageData &image);
/// Every header kind, by its `cImageTextType`.
const QHash<qint64, HeaderKind> &headerKinds();

}  // namespace kivra
