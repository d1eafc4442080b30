#pragma once

#include <QString>

namespace kivra {

/// Turns each "<br/>" into a line feed; or, only when there is none, each "<br>".
inline QString withLineFeeds(QString text)
{
    const QLatin1String closedTag("<br/>");
    return text.replace(text.contains(closedTag) ? closedTag : QLatin1String("<br>"), QLatin1String("\n"));
}

}  // namespace kivra
