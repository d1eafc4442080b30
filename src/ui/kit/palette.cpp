#include "ui/kit/palette.h"

#include <QRegularExpression>

namespace kivra {

QColor colorFromHex(const QString &hexString, double opacity)
{
    static const QRegularExpression leadingDigits("^(?:0X)?([0-9A-F]+)");
    constexpr int grey = 0x999999;

    QString text = hexString.trimmed().toUpper();
    if (text.startsWith('#'))
        text.remove(0, 1);
    const QRegularExpressionMatch digits = leadingDigits.match(text);
    return palette::rgb(text.size() == 6 && digits.hasMatch() ? digits.captured(1).toInt(nullptr, 16) : grey, opacity);
}

QString toHexString(const QColor &color)
{
    return QString::asprintf("#%02x%02x%02x%02x", color.red(), color.green(), color.blue(), color.alpha());
}

}  // namespace kivra
