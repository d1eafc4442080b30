#pragma once

#include <QColor>

#include <array>

namespace kivra {

/// A colour from six hexadecimal digits, with or without "#". Any other length gives a mid grey.
QColor colorFromHex(const QString &hexString, double opacity = 1);

/// "#rrggbbaa", as pages read it. QColor would take that text for "#aarrggbb".
QString toHexString(const QColor &color);

namespace palette {

constexpr QColor rgb(int value, double opacity = 1)
{
    return {value >> 16, (value >> 8) & 0xFF, value & 0xFF, static_cast<int>(opacity * 255)};
}

inline constexpr QColor clear = rgb(0x000000, 0);
inline constexpr QColor white = rgb(0xFFFFFF);
inline constexpr QColor jadeGreen = rgb(0x27AE58);
inline constexpr QColor darkGreen = rgb(0x008000);
inline constexpr QColor deepOrange = rgb(0xE65100);
inline constexpr QColor blueGrey = rgb(0x879195);
inline constexpr QColor charcoalGrey = rgb(0x37474F);
inline constexpr QColor lightGreyFive = rgb(0xC8DAC8);
inline constexpr QColor slateGrey = rgb(0x5F6C72);
inline constexpr QColor latestLightGrey = rgb(0xF5F5F5);
inline constexpr std::array voiceWaveColors{rgb(0x4FEC77, 0.5), rgb(0x89F691, 0.4), rgb(0xA3F45B, 0.5)};

namespace Text {
inline constexpr QColor primary = rgb(0x3A3A3A);
inline constexpr QColor gray1 = rgb(0x777777);
inline constexpr QColor gray2 = rgb(0xA0A0A0);
inline constexpr QColor error = rgb(0xEC464A);
inline constexpr QColor btGreen = rgb(0x26A862);
}  // namespace Text

namespace Contents {
inline constexpr QColor primary = rgb(0x34BC6A);
inline constexpr QColor secondary = rgb(0xE9C46A);
inline constexpr QColor window = rgb(0xF5F5F5);
inline constexpr QColor green1 = rgb(0x98E3BA);
inline constexpr QColor red = rgb(0xEC464A);
inline constexpr QColor bgRed = rgb(0xFDF1EB);
inline constexpr QColor bgGray = rgb(0xEBEBEB);
inline constexpr QColor bgGreen = rgb(0xE8F0E8);
inline constexpr QColor disable = rgb(0xD7DADC);
}  // namespace Contents

namespace Message {
inline constexpr QColor incomingBackground = white;
inline constexpr QColor outgoingBackground = jadeGreen;
inline constexpr QColor bottomText = jadeGreen;
}  // namespace Message

namespace GeneralMiddle {
inline constexpr QColor hiOfStock = deepOrange;
inline constexpr QColor loOfStock = darkGreen;
}  // namespace GeneralMiddle

namespace PopList {
inline constexpr QColor filter = charcoalGrey;
inline constexpr QColor hiOfStatus = deepOrange;
inline constexpr QColor loOfStatus = darkGreen;
}  // namespace PopList

namespace Annotation {
inline constexpr QColor content = slateGrey;
inline constexpr QColor dashLine = slateGrey;
inline constexpr QColor solidLine = jadeGreen;
}  // namespace Annotation

namespace Other {
inline constexpr QColor effectInit = rgb(0x444444);
inline constexpr QColor black40 = rgb(0x000000, 0.4);
inline constexpr QColor black80 = rgb(0x000000, 0.8);
}  // namespace Other

/// The shadows of bubbles and cards, and of the panels that rise from the bottom.
namespace Effect {
inline constexpr QColor card = rgb(0x444444, 0.05);
inline constexpr QColor buttomContainer = rgb(0x444444, 0.08);
}  // namespace Effect

}  // namespace palette
}  // namespace kivra
