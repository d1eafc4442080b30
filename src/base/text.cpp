#include "base/text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kivra {

bool isValidNumber(const QString &text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isValidEmail(const QString &text)
{
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64})"));
    return address.match(text).hasMatch();
}

QString decimalText(double value)
{
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return text.contains('.') || !std::isfinite(value) ? text : text + ".0";
}

QString cutText(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(std::max<qsizetype>(length, 0)) + QChar(0x2026);
}

QString withoutReorderingControls(QString text)
{
    const auto isControl = [](QChar c) { return isReorderingControl(c.unicode()); };
    if (std::ranges::none_of(std::as_const(text), isControl))  // Nearly every text: one pass, and no copy.
        return text;
    text.removeIf(isControl);
    return text;
}

QString newIdentifier()
{
    // In bytes: the text's case mapping would cost more than the rest of a restored row's identifier.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper());
}

QString prettyDate(const QDateTime &date)
{
    return QLocale::c().toString(date.toLocalTime().time(), u"h:mm AP");
}

QString toMMddString(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QString("%1/%2").arg(day.month()).arg(day.day());
}

}  // namespace kivra
