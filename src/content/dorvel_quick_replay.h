#pragma once

#include "base/json.h"
#include "content/dorvel_c_link.h"

namespace kivra {

/// A group of links that is kept but not shown: quick replies come from `DorvelContent::linkList`.
struct DorvelQuickReplay {
    std::optional<qint64> type;
    std::optional<QString> lType;
    std::optional<QList<DorvelCLink>> linkList;
    KIVRA_JSON(type, lType, linkList)
};

}  // namespace kivra
