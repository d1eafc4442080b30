/// The decisions about a card that are not about its top: its size in the strip, its corners and its buttons.
#pragma once

#include "base/dependencies.h"
#include "content/dorvel_card.h"
#include "ui/cards/card_heights.h"
#include "ui/kit/box.h"

#include <QHash>
#include <QSize>

namespace kivra {

/// The cards of one reply, as one strip.
struct TemplateType {
    QString cType;
    QList<DorvelCard> cards;
    Dependencies dependencies;

    /// The size of one card with its note and its shadow; zero outside the list.
    QSize cellSize(qsizetype index) const;
    /// The size of the area of all cards: as high as the highest card with its note.
    QSize containerSize() const;
};

/// The buttons tapped on cards whose buttons work once, by card. The chat owns it, so that it outlives the rows.
class TappedCardButtons {
public:
    void record(const DorvelCard &card, const std::optional<Dependencies> &tap);
    bool contains(const DorvelCard &card) const { return m_taps.contains(card.identifierKey.value); }

private:
    QHash<QString, Dependencies> m_taps;
};

/// Whether the card's buttons work once: its `cLinkDisable` holds a "Y" in either case.
bool isOneTimeCard(const DorvelCard &card);

/// One button of a card.
struct ButtonPlan {
    QString title;
    bool isEnabled = true;
    bool operator==(const ButtonPlan &) const = default;
};
ButtonPlan planButton(const DorvelCLink &link, const DorvelCard &card, const TappedCardButtons &tapped);

/// Which corners of each area are round. The card's own top-left corner stays square.
struct CornerPlan {
    Corners card;
    Corners top;
    Corners middle;
    Corners bottom;
    bool operator==(const CornerPlan &) const = default;
};
CornerPlan planCorners(const CardAreas &areas);

}  // namespace kivra
