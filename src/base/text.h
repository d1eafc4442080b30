#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kivra {

/// The text, or the empty text where there is none.
inline QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

/// One or more ASCII digits, and nothing else.
bool isValidNumber(const QString &text);

bool isValidEmail(const QString &text);

/// The shortest text that reads back as the same number, always with a fraction: "14.0", "22.4".
QString decimalText(double value);

/// At most `length` characters of the text, never half of a pair of surrogates; a text that was cut ends in an
/// ellipsis after them.
QString cutText(const QString &text, qsizetype length);

/// Whether the character reorders the text around it when drawn: the bidirectional embeddings, overrides and
/// isolates (U+202A to U+202E, U+2066 to U+2069) and the direction marks (U+200E, U+200F, U+061C).
constexpr bool isReorderingControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

/// Whether the character draws nothing and hides where words and figures part: the zero-width space (U+200B), the
/// word joiner and invisible operators (U+2060 to U+2064), the deprecated format controls (U+206A to U+206F) and a
/// byte-order mark (U+FEFF). The tags (U+E0000 to U+E007F) are two units each and are judged where they stand.
constexpr bool isInvisibleFormat(char16_t c)
{
    return c == 0x200B || (c >= 0x2060 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) || c == 0xFEFF;
}

/// The text without those characters, and without tags but those of the flags of England, Scotland and Wales. A
/// text from the bank is read through this, so that no amount or account number is drawn in another order than the
/// bank wrote it, and nothing hides in it that the customer cannot see. The joiner and the variation selectors that
/// emoji need stay. A text without one is returned as it is, uncopied.
QString withoutHiddenCharacters(QString text);

/// Whether a layout would draw some of the text from right to left: it holds a letter of a right-to-left script or
/// an Arabic-Indic digit, which turn the digits and words beside them around.
bool readsRightToLeft(QStringView text);

/// What a layout is given to draw the text in the order it was written, whatever right-to-left letters stand in it:
/// a left-to-right mark, which makes the text a left-to-right one, and a left-to-right override, which makes every
/// character after it read left to right, in front of a text that `readsRightToLeft`; any other text as it is, so
/// that it is laid out exactly as before. A right-to-left word is then drawn with its first letter on the left.
QString inWrittenOrder(const QString &text);

/// A new random UUID in upper case, without braces.
QString newIdentifier();

/// "3:07 PM", in local time.
QString prettyDate(const QDateTime &date);

/// "3/7" for 7 March, in local time.
QString toMMddString(const QDateTime &date);

}  // namespace kivra
