#include "ui/cards/card_heights.h"

#include "content/line_breaks.h"
#include "ui/cards/card_types.h"
#include "ui/cards/middle_rows.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"

namespace kivra {
namespace {

using Top = GeneralTopViewLayout;

/// H(t, f, m): the height of a text laid out in lines, 0 for an empty one.
double measured(const QString &text, const QFont &font, double width, int lines = 0)
{
    if (text.isEmpty())
        return 0;
    return textSize(text, font, {.width = std::max(width, 1.0), .lines = lines}).height();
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

private:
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
    const int widest = TemplateViewLayout::stripWidth() - MessageLayout::shadowEdgeInsets.right();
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
    // The rows are measured as they are drawn, so that the card holds them with no room to spare and none short.
    const double middle = plannedMiddleHeight(card);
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
