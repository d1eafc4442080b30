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

/// The text without those characters. A text from the bank is read through this, so that no amount or account
/// number is drawn in another order than the bank wrote it. A text without one is returned as it is, uncopied.
QString withoutReorderingControls(QString text);

/// A new random UUID in upper case, without braces.
QString newIdentifier();

/// "3:07 PM", in local time.
QString prettyDate(const QDateTime &date);

/// "3/7" for 7 March, in local time.
QString toMMddString(const QDateTime &date);

}  // namespace kivra
