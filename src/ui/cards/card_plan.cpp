/*
 * Works out a card's size in the strip, whether a button is enabled and which corners are round,
 * all without a view. Heights come from modelHeight() and annotationHeight(), which fill the
 * card's cache on first use. Button state also depends on the shared record of taps, so a tap
 * shows only once planButton() runs again after record().
 */
#include "ui/cards/card_plan.h"

#include "ui/cards/card_heights.h"
#include "ui/kit/layout_tables.h"

#include <algorithm>

namespace kivra {

QSize TemplateType::cellSize(qsizetype index) const
{
    if (index < 0 || index >= cards.size())
        return {};
    const DorvelCard &card = cards[index];
    const double height = modelHeight(card) + annotationHeight(card) + vertical(MessageLayout::shadowEdgeInsets);
    return {static_cast<int>(cardWidth(card)), static_cast<int>(std::ceil(height))};
}

QSize TemplateType::containerSize() const
{
    if (cards.isEmpty())
        return {};
    // Every card counts with its own note: the highest of them sets the height, so that no card is cut.
    double height = 0;
    for (const DorvelCard &card : cards)
        height = std::max(height, modelHeight(card) + annotationHeight(card));
    // The shadow's insets are left out, unlike in cellSize(); CardStrip::sizeHint() adds them.
    return {MessageLayout::containerWidth(), static_cast<int>(std::ceil(height))};
}

void TappedCardButtons::record(const DorvelCard &card, const std::optional<Dependencies> &tap)
{
    // A null tap forgets the card, so its one-time buttons work again.
    if (tap)
        m_taps.insert(card.identifierKey.value, *tap);
    else
        m_taps.remove(card.identifierKey.value);
}

bool isOneTimeCard(const DorvelCard &card)
{
    return card.cLinkDisable && card.cLinkDisable->toUpper().contains('Y');
}

ButtonPlan planButton(const DorvelCLink &link, const DorvelCard &card, const TappedCardButtons &tapped)
{
    // The first rule that applies wins, and the link's own flag comes before the card's. With "AY"
    // the card counts as one-time, so its "A" is not looked at.
    ButtonPlan plan{.title = link.title()};
    if (link.clParameter && link.clParameter->disabled)
        plan.isEnabled = !*link.clParameter->disabled;
    else if (!card.cLinkDisable)
        plan.isEnabled = true;
    else if (isOneTimeCard(card))
        plan.isEnabled = !tapped.contains(card);
    else
        plan.isEnabled = !card.cLinkDisable->toUpper().contains('A');
    return plan;
}

CornerPlan planCorners(const CardAreas &areas)
{
    const Corners cardCorners = Corner::topRight | Corner::bottomLeft | Corner::bottomRight;
    // The lowest area present carries the bottom corners: heights 120, 80 and 0 round the top's
    // right corner and the middle's lower two.
    CornerPlan plan{.card = cardCorners, .bottom = bottomCorners};
    const bool hasTop = areas.top != 0;
    const bool hasMiddle = areas.middle != 0;
    const bool hasBottom = areas.bottom != 0;
    if (hasTop) {
        plan.top = Corner::topRight;
        if (!hasMiddle && !hasBottom)
            plan.top |= bottomCorners;
        if (hasMiddle && !hasBottom)
            plan.middle = bottomCorners;
    } else if (hasMiddle) {
        plan.middle = Corner::topRight;
        if (!hasBottom)
            plan.middle |= bottomCorners;
    }
    return plan;
}

}  // namespace kivra
