/*
 * Turns a card's records into display rows, then works out where the parts of each row go and how
 * tall it is. The card's type picks a row style, which decides whether records are first split
 * into several rows and which builder fills a row. The builders choose texts, fonts, colours and
 * flags; the layout functions measure and place exactly those inputs, so a change to a font or a
 * line limit also changes heights. Rows are rebuilt from the card at each call and no state is
 * kept here, so count, rows and planned height can be asked for in any order.
 */
#include "ui/cards/middle_rows.h"

#include "ui/cards/card_heights.h"
#include "ui/cards/card_types.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"

namespace kivra {
namespace {

using Layout = GeneralCellLayout;

constexpr int padding = 8;  // Above and below a row's content.
// The title tag starts here, and belowTitle is the gap between its lower edge and the row's
// content.
constexpr int titleTop = 8;
constexpr int belowTitle = 16;
// The least height of a label under a title in a vertical row, unless the row measures its top:
// even an empty label then takes 21.
constexpr int oneLineTop = 21;
constexpr int bulletIndent = 12;

TextAttributes run(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment, int lines)
{
    return {.text = text, .font = font, .textColor = color, .alignment = alignment, .lines = lines};
}

TextInputMode plain(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment, int lines)
{
    return TextInputMode::text(run(text, font, color, alignment, lines));
}

TextInputMode html(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment, int lines)
{
    return TextInputMode::htmlText(run(text, font, color, alignment, lines));
}

/// The values of one row, each with its default.
struct RowValues {
    // The amount starts with a space, which parts it from the unit drawn before it: "NT$" and
    // "500" read as "NT$ 500".
    QString label, text, unit, amount, description, rowClass;
    bool useHtml = false;
    // True without a record, so that such a row still gets its bottom padding.
    bool isListLast = true;

    // A null record is allowed, because a card may have more rows than records. It gives empty
    // texts and class "0", which byRowClass shows as a label beside a value.
    explicit RowValues(const DorvelCText *record)
    {
        if (!record) {
            amount = " ";
            rowClass = "0";
            return;
        }
        label = record->cLabel.value_or(QString());
        text = record->cText.value_or(QString());
        unit = record->cUnit.value_or(QString());
        amount = " " + record->cAmount.value_or(QString());
        description = record->cDesc.value_or(QString());
        rowClass = record->cTextClass.value_or("0");
        useHtml = record->cUseHtml.value_or(false);
        isListLast = record->isCTextListLast.value;
    }
    QString valueWithUnit() const { return cTextUnit(text, unit); }
    QString valueWithDescription() const { return cTextDesc(text, description); }
};

// The records as rows are numbered: split for two styles, as they are for the others. The card
// type must pair those two styles with RowCount::regrouped; any other count is taken from the
// unsplit records, and rows would be lost.
QList<DorvelCText> rowList(const DorvelCard &card)
{
    QList<DorvelCText> rows = card.cTexts.value_or(QList<DorvelCText>());
    switch (cardTypeOf(card).rows) {
    case RowStyle::amountsByRowClass:
        return regroupAmounts(rows);
    case RowStyle::bullets:
        return regroupTextList(rows);
    default:
        return rows;
    }
}

// Starts a vertical row with what depends on the card alone. The margin helper of the same name,
// used for paddings further down, is told apart by its argument.
MiddleVerticalInput vertical(const DorvelCard &card)
{
    return {.cardWidth = cardWidth(card), .measuresTop = cardTypeOf(card).rows == RowStyle::byRowClassMeasured};
}

// The value takes its unit for valueBeside and its description for the other styles. With
// withRateDate the last row is the date line: for 3 texts and 1 rate record, counted as 4 rows,
// row 3 has no record of its own and shows the date of the first rate.
MiddleRow sideBySide(const DorvelCard &card, RowStyle style, const RowValues &values, int row, int rowCount)
{
    QString left = values.label;
    const bool withUnit = style == RowStyle::valueBeside;
    QString right = withUnit ? values.valueWithUnit() : values.valueWithDescription();
    const bool isDateLine = style == RowStyle::withRateDate && row == rowCount - 1;
    if (isDateLine) {
        right.clear();
        left.clear();
        if (card.fxTexts && !card.fxTexts->isEmpty()) {
            const DorvelFxText &first = card.fxTexts->first();
            left = first.rateDateLabel.value_or(QString()) + first.rateDate.value_or(QString());
        }
    }
    const int leftLines = withUnit ? 0 : 1;
    // A label with nothing beside it is set in bodyM instead of bodyL. The date line has an empty
    // right side, so it takes bodyM too. layOutHorizontal relies on this pairing when it measures
    // the label.
    return MiddleHorizontalInput{
        .left = plain(left, right.isEmpty() ? fonts::bodyM() : fonts::bodyL(),
                      isDateLine ? palette::Text::gray2 : palette::Text::primary,
                      isDateLine ? Qt::AlignHCenter : Qt::AlignLeft, leftLines),
        .right = plain(right, fonts::bodyM(), palette::Text::primary, Qt::AlignRight, 0),
        .cardWidth = cardWidth(card),
    };
}

/// The first of address, distance, currency and telephone that a row has, with its label.
std::pair<QString, QString> iconText(const DorvelCText *record)
{
    if (!record)
        return {};
    // The order is the priority: a record with both a distance and a telephone shows the distance.
    // The pairs hold references into the record, so no text is copied until one is chosen.
    const std::pair<const std::optional<QString> &, QStringView> fields[] = {
        {record->cAddress, IconTextLayout::Display::address},
        {record->cDistance, IconTextLayout::Display::distance},
        {record->cCoinType, IconTextLayout::Display::coinType},
        {record->cPhone, IconTextLayout::Display::phone},
    };
    for (const auto &[value, label] : fields) {
        // Presence decides, not content: a field that is set but empty still wins and gives its
        // label over an empty text.
        if (value)
            return {label.toString(), *value};
    }
    return {};
}

// Takes the values by copy, since several styles replace the label or the text before the row is
// filled.
MiddleRow labelOverText(const DorvelCard &card, RowStyle style, RowValues values, int row)
{
    std::optional<int> headIndent;
    if (style == RowStyle::titleOver) {
        values.label = row == 0 ? card.cTitle.value_or(QString()) : QString();
    } else if (style == RowStyle::iconAfterFirst || style == RowStyle::icon) {
        const QList<DorvelCText> own = card.cTexts.value_or(QList<DorvelCText>());
        // iconAfterFirst skips the card's first record: with 3 texts and a count of 2, rows 0 and
        // 1 read records 1 and 2. An index past the end gives a null record, and so an empty label
        // and text.
        const qsizetype index = style == RowStyle::iconAfterFirst ? row + 1 : row;
        const DorvelCText *record = index >= 0 && index < own.size() ? &own[index] : nullptr;
        std::tie(values.label, values.text) = iconText(record);
    } else if (style == RowStyle::bullets && values.label.isEmpty()) {
        headIndent = bulletIndent;
    }
    MiddleVerticalInput input = vertical(card);
    input.top = plain(values.label, fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0);
    if (style == RowStyle::bullets) {
        TextAttributes bullet = run(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
        bullet.headIndent = headIndent;
        input.bottom = TextInputMode::attributeText({bullet});
        // Bullets of one list stand close together: only the labelled one gets padding above and
        // only the last one padding below. For a label with 3 texts that is row 0 and row 2.
        input.paddingTop = !values.label.isEmpty();
        input.paddingBottom = values.isListLast;
    } else {
        input.bottom = values.useHtml ? html(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0)
                                      : plain(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
        input.useHtml = values.useHtml;
    }
    return input;
}

// The card's title belongs to row 0 alone. An empty title must give no value rather than an empty
// text, because the layout functions test whether a title is present and would otherwise keep room
// for an empty tag.
std::optional<TextInputMode> cardTitleRun(const DorvelCard &card, int row)
{
    if (row != 0 || card.cTitle.value_or(QString()).isEmpty())
        return std::nullopt;
    return plain(*card.cTitle, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
}

// Class "0" puts the label beside the value, "1" over a text and "2" over a large amount. Any
// other class falls to the last branch, a plain label over a text without the card's title.
MiddleRow byRowClass(const DorvelCard &card, const RowValues &values, int row)
{
    if (values.rowClass == "0") {
        const QString right = values.valueWithUnit();
        return MiddleHorizontalInput{
            .title = cardTitleRun(card, row),
            .left = plain(values.label, right.isEmpty() ? fonts::bodyM() : fonts::bodyL(), palette::Text::primary,
                          Qt::AlignLeft, 1),
            .right = plain(right, fonts::bodyM(), palette::Text::primary, Qt::AlignRight, 0),
            .cardWidth = cardWidth(card),
        };
    }
    MiddleVerticalInput input = vertical(card);
    if (values.rowClass == "1") {
        input.title = cardTitleRun(card, row);
        input.top = plain(values.label, values.text.isEmpty() ? fonts::bodyM() : fonts::bodyL(), palette::Text::primary,
                          Qt::AlignLeft, 0);
        input.bottom = values.useHtml ? html(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0)
                                      : plain(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
        input.useHtml = values.useHtml;
    } else if (values.rowClass == "2") {
        const QColor color = card.cMoneyOk == false ? palette::Text::error : palette::Text::primary;
        input.title = cardTitleRun(card, row);
        input.top = plain(values.label, fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 1);
        // As HTML the unit is a part of its own, which layOutVertical places to the left of the
        // amount. Otherwise unit and amount are two runs of one text, and no unit rectangle is
        // needed.
        if (values.useHtml) {
            input.unit = html(values.unit, fonts::bodyM(), color, Qt::AlignRight, 1);
            input.bottom = html(values.amount, fonts::h1(), color, Qt::AlignRight, 1);
        } else {
            input.bottom = TextInputMode::attributeText({run(values.unit, fonts::bodyM(), color, Qt::AlignRight, 1),
                                                         run(values.amount, fonts::h1(), color, Qt::AlignRight, 1)});
        }
        input.useHtml = values.useHtml;
    } else {
        input.top = plain(values.label, fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0);
        input.bottom = plain(values.text, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
    }
    return input;
}

// Black is tested first and also stands in for a missing colour. After that "green" anywhere in
// the name gives the low colour, and any other name the high one.
QColor stockColor(const DorvelCText &record)
{
    const QString color = record.quoteChangeColor.value_or("black");
    if (color.contains("black"))
        return Qt::black;
    return color.contains("green") ? palette::GeneralMiddle::loOfStock : palette::GeneralMiddle::hiOfStock;
}

// Reads the card's own records, not the row values, as the quote fields are not among those. A row
// outside the list is blank.
MiddleRow stock(const DorvelCard &card, int row)
{
    if (!card.cTexts || row < 0 || row >= card.cTexts->size())
        return BlankRow{};
    const DorvelCText &record = (*card.cTexts)[row];
    const QColor color = stockColor(record);
    QString percent = record.quoteChangePercent.value_or("--");
    // Brackets are added unless both are there: "1.2%" becomes "(1.2%)", "(1.2%)" stays, and a
    // missing percentage shows as "(--)".
    if (!(percent.contains('(') && percent.contains(')')))
        percent = "(" + percent + ")";
    return MiddleHorizontalInput{
        .left = plain(record.groupStock(), fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0),
        .right = TextInputMode::attributeText(
            {run(record.quoteChange.value_or("--"), fonts::bodyM(), color, Qt::AlignRight, 0),
             run("\n" + percent, fonts::bodyM(), color, Qt::AlignRight, 0)}),
        .middle = plain(record.price.value_or("--"), fonts::bodyM(), color, Qt::AlignHCenter, 1),
        .cardWidth = cardWidth(card),
    };
}

// The row for a card type without a style of its own. It names the type on screen, so that an
// unhandled type is seen instead of silently left out.
MiddleRow placeholder(const DorvelCard &card)
{
    const QString type = card.cTextType.value_or(QString());
    MiddleVerticalInput input = vertical(card);
    input.title = plain("title", fonts::bodyR(), palette::Text::primary, Qt::AlignHCenter, 1);
    input.top = plain("type: " + type + "未處理", fonts::bodyR(), palette::Text::primary, Qt::AlignLeft, 1);
    input.bottom = plain(type + "趕快處理～", fonts::bodyR(), palette::Text::primary, Qt::AlignHCenter, 1);
    return input;
}

constexpr int smallestGap = 8;

/// Whether a text has no place where a line could rightly break.
bool isOneToken(const QString &text)
{
    // Han text can break between its characters, so one such character is enough to make the text
    // breakable. An empty text is no token, which keeps the gap in layOutHorizontal as it is.
    return !text.isEmpty() && std::ranges::none_of(text, [](QChar character) {
        return character.isSpace() || character.script() == QChar::Script_Han;
    });
}

/// The height of a text as its label draws it.
int heightOf(const TextInputMode &mode, int width)
{
    // Emptiness is tested before and after conversion, because HTML made of tags alone has a
    // source text but nothing to show.
    if (mode.text().isEmpty())
        return 0;
    const AttributedText runs = mode.convertToAttribute();
    if (runs.isEmpty() || plainText(runs).isEmpty())
        return 0;
    // The width is held to at least 1, as a wide label or an indent can leave nothing for the
    // other part. The first run's line limit holds for the whole text, so runs joined in one text
    // should share it.
    return TextBlock(runs, {.width = std::max(width, 1), .lines = runs.first().lines}).size().height();
}

// With a title the label and value follow the tag at fixed distances, and the two padding flags
// are not read. Without one, the flags and the presence of each part decide the space: a label of
// 20 and a value of 40 with both paddings make 8 + 20 + 40 + 8 = 76, plus the gap between them.
RowGeometry layOutVertical(const MiddleVerticalInput &input)
{
    const int width = static_cast<int>(input.cardWidth) - horizontal(Layout::middleCellPadding);
    const int left = Layout::middleCellPadding.left();
    // A head indent sets in the lines after a paragraph's first, as in a list whose entries wrap: each entry still
    // begins where the others do. The text is laid out in the width that it is measured in.
    int indent = 0;
    if (const AttributedText runs = input.bottom.convertToAttribute(); !runs.isEmpty())
        indent = runs.first().headIndent.value_or(0);
    const int topHeight = heightOf(input.top, width);
    int bottomHeight = heightOf(input.bottom, width - indent);
    // Unit and value share one rectangle until the end of this function, so it must be tall enough
    // for both.
    if (input.unit)
        bottomHeight = std::max(bottomHeight, heightOf(*input.unit, width));
    const bool hasTop = !input.top.text().isEmpty();
    const bool hasBottom = !input.bottom.text().isEmpty() || (input.unit && !input.unit->text().isEmpty());

    RowGeometry geometry;
    int y = 0;
    if (input.title) {
        // The tag is 24 wider than its text, but no wider than the content.
        const int titleWidth = std::min(width, textWidth(input.title->text(), input.title->font()) + 24);
        geometry.title = QRect(left, titleTop, titleWidth, Layout::titleTagLabelHeight);
        y = titleTop + Layout::titleTagLabelHeight + belowTitle;
        const int shownTop = input.measuresTop ? topHeight : std::max(topHeight, oneLineTop);
        geometry.first = QRect(left, y, width, shownTop);
        y += shownTop + Layout::middleCellTopAndBottomPadding;
        geometry.second = QRect(left, y, width - indent, bottomHeight);
        y += bottomHeight + padding;
    } else {
        y = input.paddingTop ? padding : 0;
        geometry.first = QRect(left, y, width, topHeight);
        y += topHeight;
        // The gap parts two texts; with one of them empty it would only add blank space.
        if (hasTop && hasBottom)
            y += Layout::middleCellTopAndBottomPadding;
        geometry.second = QRect(left, y, width - indent, hasBottom ? bottomHeight : 0);
        y += hasBottom ? bottomHeight : 0;
        y += input.paddingBottom ? padding : 0;
    }
    if (input.unit) {
        // The unit takes the room that the amount leaves, and ends where the amount begins.
        const int amountWidth =
            std::min(geometry.second.width(), TextBlock(input.bottom.convertToAttribute()).size().width());
        // Taken from the whole value rectangle, so this must come before the value is narrowed
        // below. With a value from x 16 to 215 and an amount 60 wide, the unit ends at 151 and the
        // amount starts at 156, which leaves 4 between them.
        geometry.unit = geometry.second.adjusted(0, 0, -amountWidth - 4, 0);
        // QRect::right() is the last column inside the rectangle, hence the + 1 to keep the full
        // amount width.
        geometry.second.setLeft(geometry.second.right() - amountWidth + 1);
    }
    geometry.height = y;
    return geometry;
}

// Widths are settled first, then heights, because the widths decide where texts wrap. Parts of 20
// and 40 without a title both get a height of 40, and the row is 8 + 40 + 8 = 56 tall.
RowGeometry layOutHorizontal(const MiddleHorizontalInput &input)
{
    const int width = static_cast<int>(input.cardWidth) - horizontal(Layout::middleCellPadding);
    const int left = Layout::middleCellPadding.left();
    RowGeometry geometry;
    int y = padding;
    if (input.title) {
        const int titleWidth = std::min(width, textWidth(input.title->text(), input.title->font()) + 24);
        geometry.title = QRect(left, titleTop, titleWidth, Layout::titleTagLabelHeight);
        y = titleTop + Layout::titleTagLabelHeight + belowTitle;
    }
    const bool hasLeft = !input.left.text().isEmpty();
    const bool hasRight = !input.right.text().isEmpty();
    int leftWidth = 0;
    int rightWidth = 0;
    int middleWidth = 0;
    int gap = 0;
    // With a centre column, label and centre have fixed widths and the right column takes the
    // rest, so the columns line up from row to row.
    if (input.middle) {
        leftWidth = Layout::middleLeftLabelMinWidth;
        middleWidth = Layout::middleCenterLabelWidth;
        gap = horizontal(Layout::middleCenterLablePadding);
        rightWidth = width - leftWidth - middleWidth - gap;
    } else {
        gap = hasLeft && hasRight ? Layout::onlyLeftAndRightPadding : 0;
        // The label is measured in bodyL, the font that the builders give it when there is a value
        // beside it. Without a value it takes the full width.
        leftWidth =
            hasRight ? std::min(Layout::middleLeftLabelMaxWidth, textWidth(input.left.text(), fonts::bodyL())) : width;
        // A serial or an account number cannot be broken for reading: the gap gives up some room before it would.
        if (const AttributedText runs = input.right.convertToAttribute(); hasLeft && isOneToken(plainText(runs))) {
            const int needed = TextBlock(runs).size().width();
            // In a width of 200 with a label of 90 and a usual gap of 16, a value that needs 100
            // brings the gap to 10 and fits. One that needs 110 stops it at 8 and gets 102.
            // std::clamp requires the usual gap to be no less than smallestGap.
            gap = std::clamp(width - leftWidth - needed, smallestGap, gap);
        }
        rightWidth = width - leftWidth - gap;
    }
    const int leftHeight = heightOf(input.left, leftWidth);
    const int rightHeight = heightOf(input.right, rightWidth);
    const int middleHeight = input.middle ? heightOf(*input.middle, middleWidth) : 0;
    const int height = std::max({leftHeight, rightHeight, middleHeight});
    geometry.first = QRect(left, y, leftWidth, height);
    if (input.middle)
        geometry.middle = QRect(left + leftWidth + Layout::middleCenterLablePadding.left(), y, middleWidth, height);
    // Placed from the right edge, so the gap falls between the columns.
    geometry.second = QRect(left + width - rightWidth, y, rightWidth, height);
    geometry.height = y + height + padding;
    return geometry;
}

}  // namespace

// "NT" anywhere in the unit puts it in front: "NT$" and "500" give "NT$500", while "USD" gives
// "500", a line break and "USD". Without a unit no line break is added, which would count as a
// line in the height.
QString cTextUnit(const QString &cText, const QString &cUnit)
{
    if (cUnit.isEmpty())
        return cText;
    return cUnit.contains("NT") ? cUnit + cText : cText + '\n' + cUnit;
}

QString cTextDesc(const QString &cText, const QString &cDesc)
{
    return cDesc.isEmpty() ? cText : cText + '\n' + cDesc;
}

// A record with 3 amounts gives 3 rows; one without amounts passes unchanged. Each copy keeps the
// record's other fields, shows the label on the first row only, and drops the text.
QList<DorvelCText> regroupAmounts(const QList<DorvelCText> &rows)
{
    QList<DorvelCText> regrouped;
    for (const DorvelCText &record : rows) {
        if (record.cAmtList.isEmpty()) {
            regrouped.append(record);
            continue;
        }
        for (qsizetype index = 0; index < record.cAmtList.size(); ++index) {
            DorvelCText copy = record;
            // A record without a class becomes "2", so that byRowClass draws its amounts as
            // amounts.
            copy.cTextClass = record.cTextClass.value_or("2");
            copy.cLabel = index == 0 ? record.cLabel.value_or(QString()) : QString();
            copy.cText = QString();
            copy.cUnit = record.cAmtList[index].cUnit;
            copy.cAmount = record.cAmtList[index].cAmount;
            regrouped.append(copy);
        }
    }
    return regrouped;
}

// Works like regroupAmounts, but on the record's list of texts. A record without a list passes
// unchanged, its last-entry flag included.
QList<DorvelCText> regroupTextList(const QList<DorvelCText> &rows)
{
    QList<DorvelCText> regrouped;
    for (const DorvelCText &record : rows) {
        const QStringList &texts = record.cTextList;
        if (texts.isEmpty()) {
            regrouped.append(record);
            continue;
        }
        for (qsizetype index = 0; index < texts.size(); ++index) {
            DorvelCText copy = record;
            copy.cLabel = index == 0 ? record.cLabel.value_or(QString()) : QString();
            copy.cText = QStringLiteral("• ") + texts[index];
            // labelOverText reads this flag to put the bottom padding under the last bullet.
            copy.isCTextListLast.value = index == texts.size() - 1;
            regrouped.append(copy);
        }
    }
    return regrouped;
}

// May exceed the number of records, so middleRow must accept rows without one. The switch has no
// default, which lets a compiler warn of an enumerator without a case.
int middleRowCount(const DorvelCard &card)
{
    const int texts = static_cast<int>(card.cTexts ? card.cTexts->size() : 0);
    switch (cardTypeOf(card).count) {
    case RowCount::none:
        return 0;
    case RowCount::texts:
        return texts;
    case RowCount::textsAndTitle:
        return texts + 1;
    case RowCount::textsAfterFirst:
        // Without texts this would be -1.
        return std::max(texts - 1, 0);
    case RowCount::textsAndRateDate:
        return texts + static_cast<int>(card.fxTexts ? card.fxTexts->size() : 0);
    case RowCount::regrouped:
        return static_cast<int>(rowList(card).size());
    }
    return texts;
}

// Looks the record up in the same split list that a regrouped count is taken from, so row numbers
// agree. A row outside the list is no error: its values are the defaults.
MiddleRow middleRow(const DorvelCard &card, int row)
{
    const QList<DorvelCText> rows = rowList(card);
    const DorvelCText *record = row >= 0 && row < rows.size() ? &rows[row] : nullptr;
    const RowValues values(record);
    const RowStyle style = cardTypeOf(card).rows;
    switch (style) {
    case RowStyle::valueBeside:
    case RowStyle::descriptionBeside:
    case RowStyle::withRateDate:
        return sideBySide(card, style, values, row, middleRowCount(card));
    case RowStyle::labelOver:
    case RowStyle::titleOver:
    case RowStyle::iconAfterFirst:
    case RowStyle::icon:
    case RowStyle::bullets:
        return labelOverText(card, style, values, row);
    // The label is the card's title in each row of this style; the record gives just the unit and
    // the amount.
    case RowStyle::titleOverAmount: {
        MiddleVerticalInput input = vertical(card);
        input.top = plain(card.cTitle.value_or(QString()), fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 1);
        input.bottom =
            TextInputMode::attributeText({run(values.unit, fonts::bodyM(), palette::Text::primary, Qt::AlignRight, 1),
                                          run(values.amount, fonts::h1(), palette::Text::primary, Qt::AlignRight, 1)});
        return input;
    }
    case RowStyle::byRowClass:
    case RowStyle::byRowClassMeasured:
    case RowStyle::amountsByRowClass:
        return byRowClass(card, values, row);
    case RowStyle::stock:
        return stock(card, row);
    case RowStyle::none:
        return BlankRow{};
    case RowStyle::placeholder:
        // Leaves the switch for the placeholder at the end, which also catches a value outside the
        // enumeration.
        break;
    }
    return placeholder(card);
}

QList<MiddleRow> middleRows(const DorvelCard &card)
{
    QList<MiddleRow> rows;
    const int count = middleRowCount(card);
    for (int row = 0; row < count; ++row)
        rows.append(middleRow(card, row));
    return rows;
}

// A blank row matches neither branch and gets empty rectangles and a height of 0.
RowGeometry layOut(const MiddleRow &row)
{
    if (const auto *input = std::get_if<MiddleVerticalInput>(&row))
        return layOutVertical(*input);
    if (const auto *input = std::get_if<MiddleHorizontalInput>(&row))
        return layOutHorizontal(*input);
    return {};
}

// Lays out each row as it will be shown and adds up the heights. If all are blank the sum is 0,
// and the outer padding is left out too, so the area takes no room.
int plannedMiddleHeight(const DorvelCard &card)
{
    int height = 0;
    for (const MiddleRow &row : middleRows(card))
        height += layOut(row).height;
    return height > 0 ? height + vertical(Layout::middleTableViewPadding) : 0;
}

}  // namespace kivra
