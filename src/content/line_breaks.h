#pragma once

#include <QRegularExpression>
#include <QString>

namespace kivra {

/// Turns each "<br/>" into a line feed; or, only when there is none, each "<br>".
inline QString withLineFeeds(QString text)
{
    const QLatin1String closedTag("<br/>");
    return text.replace(text.contains(closedTag) ? closedTag : QLatin1String("<br>"), QLatin1String("\n"));
}

/// The plain text of a fragment of HTML: its line breaks as above, and every other tag gone.
inline QString withoutTags(const QString &html)
{
    static const QRegularExpression tag("<[^>]+>");
    return withLineFeeds(html).remove(tag);
}

}  // namespace kivra
