/*
 * Builds the fonts of the interface: each named style is a weight and a size handed to kivraFont,
 * so what holds for all of them is set there once, while faceName and lineHeight read a finished
 * font.
 */
#include "ui/kit/fonts.h"

#include <QStringList>

#include <algorithm>

namespace kivra::fonts {

using enum KivraFont;

QFont kivraFont(KivraFont weight, int size)
{
    static const QStringList families{"Noto Sans CJK TC"};
    // Indexed by KivraFont, so the order must match its enumerators.
    constexpr QFont::Weight weights[] = {QFont::DemiBold, QFont::Medium, QFont::Light, QFont::Normal};

    QFont font(families, -1, weights[static_cast<int>(weight)]);
    // Qt takes only pixel sizes above zero.
    font.setPixelSize(std::max(size, 1));
    font.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);  // Widths are then the same at every scale factor.
    return font;
}

QFont h1()
{
    return kivraFont(medium, 30);
}

QFont h2()
{
    return kivraFont(regular, 20);
}

QFont h3()
{
    return kivraFont(medium, 18);
}

QFont bodyM()
{
    return kivraFont(medium, 16);
}

QFont bodyR()
{
    return kivraFont(regular, 16);
}

QFont bodyL()
{
    return kivraFont(light, 16);
}

QFont body2M()
{
    return kivraFont(medium, 14);
}

QFont body2R()
{
    return kivraFont(regular, 14);
}

QFont body2L()
{
    return kivraFont(light, 14);
}

QFont footNoteM()
{
    return kivraFont(medium, 12);
}

QFont footNoteR()
{
    return kivraFont(regular, 12);
}

QString faceName(const QFont &font)
{
    QString family = font.families().value(0, font.family());
    switch (font.weight()) {
    case QFont::Light:
        return family + " Light";
    case QFont::Medium:
        return family + " Medium";
    default:
        return family;
    }
}

int lineHeight(const QFont &font)
{
    // Adding 9 before the division rounds up in whole numbers: 16 gives 233 / 10 = 23 for 22.4,
    // while 30 gives 429 / 10 = 42 exactly.
    return (font.pixelSize() * 14 + 9) / 10;
}

}  // namespace kivra::fonts
