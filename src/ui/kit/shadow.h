#pragma once

#include "ui/kit/palette.h"

#include <QMargins>
#include <QRect>

class QPainter;

namespace kivra {

struct Shadow {
    QPoint offset;
    int radius = 0;  ///< Of the blur.
    QColor color;    ///< With the shadow's opacity.

    /// How far it reaches beyond what casts it.
    QMargins reach() const;
};

inline constexpr Shadow cardShadow{{0, 2}, 6, palette::Effect::card};
inline constexpr Shadow panelShadow{{0, -2}, 8, palette::Effect::buttomContainer};

/// Paints the shadow of a rounded rectangle from a cached tile, at the same cost for any size. Beneath a caster that
/// paints itself opaque, the shadow's middle is left out.
void paintShadow(QPainter &painter, const QRect &caster, int cornerRadius, const Shadow &shadow,
                 bool casterIsOpaque = false);

}  // namespace kivra
