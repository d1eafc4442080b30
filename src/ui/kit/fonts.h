#pragma once

#include <QFont>

namespace kivra::fonts {

enum class KivraFont { semibold, medium, light, regular };

/// The product's typeface at a size in points. Where it is not installed, the system picks another.
QFont kivraFont(KivraFont weight, int size);

QFont h1();         ///< Medium 30
QFont h2();         ///< Regular 20
QFont h3();         ///< Medium 18
QFont bodyM();      ///< Medium 16
QFont bodyR();      ///< Regular 16
QFont bodyL();      ///< Light 16
QFont body2M();     ///< Medium 14
QFont body2R();     ///< Regular 14
QFont body2L();     ///< Light 14
QFont footNoteM();  ///< Medium 12
QFont footNoteR();  ///< Regular 12

/// The name of the font's face as pages know it, such as "Noto Sans CJK TC Light".
QString faceName(const QFont &font);

/// The height of a line, whatever the typeface: 1.4 times the size, rounded up.
int lineHeight(const QFont &font);

}  // namespace kivra::fonts
