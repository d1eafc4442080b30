/// Lets GoogleTest show Qt's values when an expectation fails.
#pragma once

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QUrl>

#include <ostream>

// Formats through the type's QDebug operator, so strings come out quoted and escaped, which makes
// an empty or padded one visible.
template <class T>
void printThroughQDebug(const T &value, std::ostream *out)
{
    *out << QDebug::toString(value).toStdString();
}

// Defines the overload in the global namespace, where Qt's types live, since GoogleTest finds
// PrintTo by argument-dependent lookup. QDebug must be able to stream the type.
#define KIVRA_PRINTABLE(Type)                                                                                          \
    inline void PrintTo(const Type &value, std::ostream *out)                                                          \
    {                                                                                                                  \
        printThroughQDebug(value, out);                                                                                \
    }

KIVRA_PRINTABLE(QString)
KIVRA_PRINTABLE(QByteArray)
KIVRA_PRINTABLE(QUrl)
KIVRA_PRINTABLE(QJsonValue)
KIVRA_PRINTABLE(QJsonObject)
KIVRA_PRINTABLE(QJsonArray)
KIVRA_PRINTABLE(QPoint)
KIVRA_PRINTABLE(QSize)
KIVRA_PRINTABLE(QSizeF)
KIVRA_PRINTABLE(QRect)

/// For `<<` after an expectation.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    // Plain text, without the quotes that PrintTo gives, so that messages read naturally.
    return out << text.toStdString();
}
