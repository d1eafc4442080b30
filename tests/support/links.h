/// Links that tests build by hand.
#pragma once

#include "content/dorvel_link_list.h"

namespace kivra::test {

/// A link with its text and, when given, its line and its place on the line.
inline DorvelLinkList link(const QString &text, std::optional<qint64> row = {}, std::optional<qint64> seq = {})
{
    DorvelLinkList link;
    link.lText = text;
    if (row || seq) {
        link.lParameter.edit().row = row;
        link.lParameter.edit().seq = seq;
    }
    return link;
}

}  // namespace kivra::test
