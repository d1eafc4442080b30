#include "ui/cards/card_heights.h"

#include "content/line_breaks.h"
#include "ui/cards/card_types.h"
#include "ui/cards/middle_rows.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"

namespace kivra {
namespace {

using Cell = GeneralCellLayout;
using Top = GeneralTopViewLayout;

/// H(t, f, m): the height of a text laid out in lines, 0 for an empty one.
double measured(const QString &text, const QFont &font, double width, int lines = 0)
{
    if (text.isEmpty())
        return 0;
    return textSize(text, font, {.width = std::max(width, 1.0), .lines = lines}).height();
}

double labelWidth(const QString &text)
{
    return textWidth(text, fonts::bodyL());
}

}  // namespace

int topNoticeHeight()
{
    return fonts::lineHeight(fonts::body2L()) + 8 + 10;
}

namespace {

class Measure {
public:
    explicit Measure(const DorvelCard &card) : m_card(card), m_width(cardWidth(card)) {}

    double top() const
    {
        if (const auto &image = m_card.cImageData) {
            const HeaderKind &kind = headerKindOf(*image);
            if (kind.measuresTexts && image->cImageTexts)
                return imageTextsHeight(*image->cImageTexts) + noticeHeight();
            return kind.heightShare * m_width;
        }
        const TopHeight rule = cardTypeOf(m_card).topHeight;
        double height = rule.widthShare * m_width;
        if (rule.extra == TopExtra::messageBelow)
            height +=
                measured(m_card.cMessage.value_or(QString()), fonts::bodyM(), m_width - horizontal(Top::viewPadding));
        return height;
    }

    double middle() const
    {
        const RowStyle style = cardTypeOf(m_card).rows;
        if (!m_card.cTextType || style == RowStyle::none)
            return 0;
        const QList<DorvelCText> rows = m_card.cTexts.value_or(QList<DorvelCText>());
        const double tablePadding = vertical(Cell::middleTableViewPadding);
        if (rows.isEmpty())
            return style == RowStyle::titleOver ? tablePadding + classOne(m_card.cTitle.value_or(QString()), {}, true)
                                                : 0;
        double height = tablePadding;
        for (qsizetype index = 0; index < rows.size(); ++index)
            height += row(style, rows[index], index, rows.size());
        return height;
    }

private:
    double textWidth() const { return m_width - horizontal(Cell::middleCellPadding); }

    /// The notice at the foot of the top area, which the texts above it must leave room for.
    double noticeHeight() const { return m_card.cMessage && !m_card.cMessage->isEmpty() ? topNoticeHeight() : 0; }

    double imageTextsHeight(const QList<DorvelCImageText> &texts) const
    {
        const double width = m_width - horizontal(Top::viewPadding);
        double height = vertical(Top::viewPadding);
        for (qsizetype index = 0; index < texts.size(); ++index) {
            height += (index > 0 ? Top::nextTextPadding : 0) +
                      measured(texts[index].cImageTextTitle.value_or(QString()), fonts::bodyL(), width) +
                      measured(withLineFeeds(texts[index].cImageText.value_or(QString())), fonts::bodyM(), width) +
                      Top::labelAndTextPadding;
        }
        return height;
    }

    double classZero(const QString &label, const QString &text, std::optional<double> leftWidth) const
    {
        const double gap = text.isEmpty() ? 0 : Cell::onlyLeftAndRightPadding;
        const double available = textWidth() - gap;
        double left = available;
        QFont font = text.isEmpty() ? fonts::bodyM() : fonts::bodyL();
        if (leftWidth)
            left = *leftWidth;
        else if (!text.isEmpty())
            left = std::min<double>(labelWidth(label), Cell::middleLeftLabelMaxWidth);
        const double height = std::max(measured(label, font, left), measured(text, fonts::bodyM(), available - left));
        return Cell::middleCellPadding.top() + height + Cell::middleCellPadding.bottom();
    }

    double classOne(const QString &label, const QString &text, bool padded) const
    {
        return measured(text, fonts::bodyM(), textWidth()) + measured(label, fonts::bodyL(), textWidth()) +
               (!label.isEmpty() && !text.isEmpty() ? Cell::middleCellTopAndBottomPadding : 0) +
               (padded ? vertical(Cell::middleCellPadding) : 0);
    }

    double classTwo(const QString &label, const QString &unit, const QString &amount, bool padded) const
    {
        const QString line = unit + ' ' + amount;
        return measured(line, fonts::h1(), textWidth(), 1) + measured(label, fonts::bodyL(), textWidth()) +
               (!label.isEmpty() ? Cell::middleCellTopAndBottomPadding : 0) +
               (padded ? vertical(Cell::middleCellPadding) : 0);
    }

    double byClass(const DorvelCText &record) const
    {
        const QString rowClass = record.cTextClass.value_or("0");
        const QString label = record.cLabel.value_or(QString());
        const QString text = record.cText.value_or(QString());
        if (rowClass == "0")
            return classZero(label, cTextUnit(text, record.cUnit.value_or(QString())), std::nullopt);
        if (rowClass == "1")
            return classOne(label, text, true);
        if (rowClass == "2")
            return classTwo(label, record.cUnit.value_or(QString()), record.cAmount.value_or(QString()), true);
        return 0;
    }

    double titleTag(qsizetype index) const
    {
        return index == 0 && !m_card.cTitle.value_or(QString()).isEmpty() ? Cell::titleTagLabelWithPaddingHeight : 0;
    }

    double row(RowStyle style, const DorvelCText &record, qsizetype index, qsizetype count) const
    {
        const QString label = record.cLabel.value_or(QString());
        const QString text = record.cText.value_or(QString());
        const QString unit = record.cUnit.value_or(QString());
        const bool isHtml = record.cUseHtml.value_or(false);
        using S = RowStyle;
        switch (style) {
        case S::valueBeside:
            return std::max(20.0, classZero(label, cTextUnit(text, unit), std::nullopt));
        case S::descriptionBeside:
        case S::withRateDate: {
            const double left = std::min<double>(labelWidth(label), Cell::middleLeftLabelMaxWidth);
            double height = std::max(20.0, classZero(label, cTextDesc(text, record.cDesc.value_or(QString())), left));
            if (style == S::withRateDate && index == count - 1 && m_card.fxTexts && !m_card.fxTexts->isEmpty()) {
                const DorvelFxText &first = m_card.fxTexts->first();
                height += Cell::middleCellPadding.bottom() +
                          measured(first.rateDateLabel.value_or(QString()) + first.rateDate.value_or(QString()),
                                   fonts::body2L(), textWidth());
            }
            return height;
        }
        case S::labelOver:
        case S::titleOver: {
            const QString shownLabel = style != S::titleOver ? label
                                       : index == 0          ? m_card.cTitle.value_or(QString())
                                                             : QString();
            return classOne(shownLabel, isHtml ? withoutTags(text) : text, true);
        }
        case S::titleOverAmount:
            return classTwo(m_card.cTitle.value_or(QString()), unit, record.cAmount.value_or(QString()), true);
        case S::byRowClass:
        case S::byRowClassMeasured:
            return titleTag(index) + byClass(record);
        case S::iconAfterFirst:
        case S::icon: {
            if (style == S::iconAfterFirst && !label.isEmpty())
                return 0;
            const std::optional<QString> fields[] = {record.cAddress, record.cDistance, record.cCoinType,
                                                     record.cPhone};
            QString value;
            for (const std::optional<QString> &field : fields) {
                if (field) {
                    value = *field;
                    break;
                }
            }
            return classOne(IconTextLayout::Display::address.toString(), value, true);
        }
        case S::stock: {
            QString change = record.groupStockChange();
            if (!unit.isEmpty())
                change += unit;
            const double right = m_width - Cell::middleLeftLabelMinWidth - Cell::middleCenterLabelWidth -
                                 horizontal(Cell::middleCenterLablePadding) - horizontal(Cell::middleCellPadding);
            return std::max({20.0, measured(record.groupStock(), fonts::bodyL(), Cell::middleLeftLabelMinWidth),
                             measured(change, fonts::bodyM(), right)}) +
                   vertical(Cell::middleCellPadding);
        }
        case S::amountsByRowClass: {
            double height = titleTag(index);
            if (record.cAmtList.isEmpty()) {
                DorvelCText copy = record;
                copy.cTextClass = record.cTextClass.value_or("1");
                copy.cText = isHtml ? withoutTags(text) : text;
                return height + byClass(copy);
            }
            for (qsizetype entry = 0; entry < record.cAmtList.size(); ++entry) {
                const DorvelCText::DorvelCAmt &amount = record.cAmtList[entry];
                const QString entryUnit = amount.cUnit.value_or(QString());
                const QString entryAmount = amount.cAmount.value_or(QString());
                height += classTwo(entry == 0 ? label : QString(), isHtml ? withoutTags(entryUnit) : entryUnit,
                                   isHtml ? withoutTags(entryAmount) : entryAmount, true);
            }
            return height;
        }
        case S::bullets: {
            if (record.cTextList.isEmpty())
                return classOne(label, text, true);
            const double width = textWidth() - 12;
            double height = 0;
            for (qsizetype entry = 0; entry < record.cTextList.size(); ++entry) {
                const QString entryLabel = entry == 0 ? label : QString();
                const QString &line = record.cTextList[entry];
                height += measured(entryLabel, fonts::bodyL(), width) + measured(line, fonts::bodyM(), width) +
                          (!entryLabel.isEmpty() && !line.isEmpty() ? Cell::middleCellTopAndBottomPadding : 0) +
                          (entry == 0 ? vertical(Cell::middleCellPadding) : 0);
            }
            return height;
        }
        case S::none:
            return 0;
        case S::placeholder:
            break;
        }
        const double unitHeight =
            record.cUnit && !record.cUnit->contains("NT$") ? measured(*record.cUnit, fonts::bodyR(), m_width) : 0;
        return unitHeight + measured(label, fonts::bodyR(), textWidth()) + measured(text, fonts::bodyM(), textWidth()) +
               vertical(Cell::middleCellPadding) + 10;
    }

    const DorvelCard &m_card;
    double m_width;
};

/// What the body drawn in the top area needs at the least, where its design has fixed parts.
double bodyMinimum(const DorvelCard &card)
{
    using Fx = ForeignExchangeLayout::Height;
    constexpr double dateLine = 28;
    if (card.cImageData)
        return 0;
    if (cardTypeOf(card).topHeight.extra == TopExtra::conversionMinimum) {
        const DorvelFxText *first = card.fxTexts && !card.fxTexts->isEmpty() ? &card.fxTexts->first() : nullptr;
        QString info;
        if (first) {
            info = first->amountLabel.value_or(QString()) + first->amount.value_or(QString()) +
                   first->unit.value_or(QString());
        }
        const bool isConfirm = info.trimmed().isEmpty() && card.cTitle.value_or(QString()).isEmpty();
        return isConfirm ? Fx::topOfExRate + Fx::middleOfCvRateForConfirm + dateLine
                         : Fx::topNormal + Fx::middleOfCvRate + dateLine;
    }
    return 0;
}

}  // namespace

QFont NoteLayout::font()
{
    return fonts::kivraFont(fonts::KivraFont::regular, 15);
}

double cardWidth(const DorvelCard &card)
{
    // The strip's room less the shadow's reach to the right.
    const int widest = MessageLayout::containerWidth() - MessageLayout::shadowEdgeInsets.right();
    return std::min(card.cWidthValue(), static_cast<double>(widest));
}

int NoteLayout::areaHeight(const AnnoModel &note, double cardWidth)
{
    // Room below the title's dashed line, open or closed, so that the line stays inside the card.
    constexpr int below = 8;
    if (!note.isOpen)
        return closedHeight + below;
    return closedHeight + static_cast<int>(measured(note.content, font(), textWidth(cardWidth))) + below;
}

double modelHeight(const DorvelCard &card)
{
    const std::optional<DorvelCard::CacheHeight> cached = card.cachedHeight(cardWidth(card));
    if (cached && cached->total)
        return *cached->total;
    if (card.cWidth.value_or(QString()).isEmpty())
        return 0;

    const Measure measure(card);
    const double top = std::max(measure.top(), bodyMinimum(card));
    // Where the rows as drawn need more room than the estimate, the card grows rather than cut them.
    const double middle = std::max(measure.middle(), static_cast<double>(plannedMiddleHeight(card)));
    const double bottom = card.cLinkList ? card.cLinkList->size() * SimpleButtonCellLayout::height : 0;
    double total = top + middle + bottom;
    if ((card.cTexts2 && !card.cTexts2->isEmpty()) || card.annoModel)
        total += NoteLayout::closedHeight;
    card.storeHeight({.total = total,
                      .top = top,
                      .middle = middle,
                      .bottom = bottom,
                      .annotation = cached ? cached->annotation : std::nullopt},
                     cardWidth(card));
    return total;
}

double annotationHeight(const DorvelCard &card)
{
    if (!card.annoModel)
        return 0;
    const AnnoModel &note = *card.annoModel;
    std::optional<DorvelCard::CacheHeight> entry = card.cachedHeight(cardWidth(card));
    double open = 0;
    if (entry && entry->annotation) {
        open = *entry->annotation;
    } else {
        // Measured in the font and at the width of the card's own note, so that an open note is never cut.
        open = NoteLayout::areaHeight({.content = note.content, .isOpen = true}, cardWidth(card)) -
               NoteLayout::closedHeight + AnnotationLayout::magicOfHeight;
        DorvelCard::CacheHeight updated = entry.value_or(DorvelCard::CacheHeight{});
        updated.annotation = open;
        card.storeHeight(updated, cardWidth(card));
    }
    const double block = note.isOpen ? open : AnnotationLayout::magicOfHeight;
    return block + vertical(AnnotationLayout::titleEdgeInsets);
}

CardAreas cardAreas(const DorvelCard &card)
{
    modelHeight(card);
    const DorvelCard::CacheHeight entry = card.cachedHeight(cardWidth(card)).value_or(DorvelCard::CacheHeight{});
    return {entry.top.value_or(0), entry.middle.value_or(0), entry.bottom.value_or(0)};
}

}  // namespace kivra
