#pragma once

#include <QSizeF>

namespace kivra {

/// The tallest page that a web row, a note or a notice is laid out, painted and saved with. The web engine paints a
/// page of a million points and crashes on five million, so a size from the bank or from measuring a page never goes
/// past this: some seven phone screens, more than a customer reads in one message. A row of a taller page keeps this
/// height, and its page scrolls inside it.
inline constexpr double maximumPageHeight = 5'000;

/// The widest page: a phone's screen is at most 430 points wide, and each place narrows it further to its own width.
inline constexpr double maximumPageWidth = 430;

/// The size held to zero and those bounds, the width also to `widest`; a side that is not a number is zero.
QSizeF boundedPageSize(QSizeF size, double widest = maximumPageWidth);

/// Whether a page of that size is taller than its row shows, so that it scrolls inside the row.
inline bool scrollsInside(QSizeF size)
{
    return size.height() >= maximumPageHeight;
}

}  // namespace kivra
