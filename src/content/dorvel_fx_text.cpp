#include "content/dorvel_fx_text.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <limits>

namespace kivra {

namespace {

constexpr int decimals = 4;

}  // namespace

FigureText json::Codec<FigureText>::decode(const QJsonValue &value)
{
    if (isAbsent(value))
        return {};
    if (!value.isDouble())
        return json::decode<QString>(value);
    // A double would lose the last digits of a large whole number.
    if (const qint64 whole = value.toInteger(); whole != 0)
        return QString(QString::number(whole) + QLocale().decimalPoint() + QString(decimals, '0'));
    return DorvelFxText::keepFourDecimal(value.toDouble());
}

QString DorvelFxText::keepFourDecimal(double value)
{
    // Not QString::number(), which rounds a half away from zero.
    std::array<char, std::numeric_limits<double>::max_exponent10 + decimals + sizeof("-0.")> digits{};
    const char *end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(digits.data(), end - digits.data()).replace('.', QLocale().decimalPoint());
}

void DorvelFxText::didDecode()
{
    if (!rate)
        rate = keepFourDecimal(0);
}

}  // namespace kivra
