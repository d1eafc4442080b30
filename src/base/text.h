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

/// A new random UUID in upper case, without braces.
QString newIdentifier();

/// "3:07 PM", in local time.
QString prettyDate(const QDateTime &date);

/// "3/7" for 7 March, in local time.
QString toMMddString(const QDateTime &date);

}  // namespace kivra
