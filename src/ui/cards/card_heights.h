/// The heights of a card and of its areas, known before any card view exists, and kept in the card's cache.
#pragma once

#include "content/dorvel_card.h"

#include <QFont>

namespace kivra {

/// The room that a notice takes at the foot of a card's top area, with its margin.
int topNoticeHeight();

/// The width that the card is drawn at: its own, or less on a screen too narrow for it, so that the card and its
/// shadow stay inside the strip.
double cardWidth(const DorvelCard &card);

/// The areas of a card as its cell stacks them; 0 for an area that is not there.
struct CardAreas {
    double top = 0;
    double middle = 0;
    double bottom = 0;
};

/// The height of the top, rows and buttons. Stored in the card's cache; later calls answer from it.
double modelHeight(const DorvelCard &card);
/// The height that the strip adds for the card's note, open or closed.
double annotationHeight(const DorvelCard &card);
/// What modelHeight() stored, measuring first when nothing is stored.
CardAreas cardAreas(const DorvelCard &card);

/// The closed note's area in a card, and the width and font of its open text.
struct NoteLayout {
    static constexpr int closedHeight = 24;
    static constexpr int textLeft = 54;  ///< After the icon and its gap.
    static constexpr int textRight = 16;
    static QFont font();
    static int textWidth(double cardWidth) { return static_cast<int>(cardWidth) - textLeft - textRight; }
    /// The height of the note's area in the card: closed, or with its text.
    static int areaHeight(const AnnoModel &note, double cardWidth);
};

}  // namespace kivra
