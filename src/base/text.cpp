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

namespace {

constexpr char16_t tagLead = 0xDB40;  ///< The high surrogate of every tag, U+E0000 to U+E007F.
constexpr char16_t cancelTag = 0xDC7F;
constexpr char16_t blackFlag[] = u"\U0001F3F4";

bool isTagTail(QChar c)
{
    return c.unicode() >= 0xDC00 && c.unicode() <= cancelTag;
}

/// Where the tags that begin at `start` end.
qsizetype endOfTags(const QString &text, qsizetype start)
{
    qsizetype end = start;
    while (end + 1 < text.size() && text.at(end) == QChar(tagLead) && isTagTail(text.at(end + 1)))
        end += 2;
    return end;
}

/// Whether the tags from `start` to `end` are those of one of the three flags that are written with them: a black
/// flag, then the subdivision's letters, then the cancel tag. Any other tags could only carry what nobody sees.
bool isSubdivisionFlag(const QString &text, qsizetype start, qsizetype end)
{
    if (!QStringView(text).first(start).endsWith(QStringView(blackFlag)) || text.at(end - 1) != QChar(cancelTag))
        return false;
    QString letters;
    for (qsizetype index = start + 1; index < end - 2; index += 2)
        letters += QChar(text.at(index).unicode() - 0xDC00);
    return letters == u"gbeng" || letters == u"gbsct" || letters == u"gbwls";
}

}  // namespace

QString withoutHiddenCharacters(QString text)
{
    const auto isHidden = [](QChar c) { return isReorderingControl(c.unicode()) || isInvisibleFormat(c.unicode()); };
    const auto mayHide = [&](QChar c) { return isHidden(c) || c == QChar(tagLead); };
    if (std::ranges::none_of(std::as_const(text), mayHide))  // Nearly every text: one pass, and no copy.
        return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        if (const qsizetype end = endOfTags(text, index); end > index) {
            if (isSubdivisionFlag(text, index, end))
                kept += QStringView(text).sliced(index, end - index);
            index = end;
            continue;
        }
        if (!isHidden(text.at(index)))
            kept += text.at(index);
        ++index;
    }
    return kept;
}

bool readsRightToLeft(QStringView text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        char32_t scalar = text.at(index).unicode();
        if (scalar < 0x0590)
            continue;  // Latin, Greek, Cyrillic and the rest below Hebrew: the common case, at one comparison.
        if (QChar::isHighSurrogate(scalar) && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
            ++index;
        }
        const QChar::Direction direction = QChar::direction(scalar);
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN)
            return true;
    }
    return false;
}

QString inWrittenOrder(const QString &text)
{
    return readsRightToLeft(text) ? QStringLiteral(u"\u200E\u202D") + text : text;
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
