/*
 * Clamps the two sides of a page independently.
 */
#include "content/page_bounds.h"

#include <algorithm>
#include <cmath>

namespace kivra {

namespace {

double bounded(double side, double largest)
{
    // `std::clamp` would hand a NaN back, so it is caught first; `largest` must not be negative.
    return std::isnan(side) ? 0 : std::clamp(side, 0.0, largest);
}

}  // namespace

QSizeF boundedPageSize(QSizeF size, double widest)
{
    return {bounded(size.width(), std::min(widest, maximumPageWidth)), bounded(size.height(), maximumPageHeight)};
}

}  // namespace kivra
