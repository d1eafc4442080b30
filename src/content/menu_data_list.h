#pragma once

#include "base/json.h"
#include "base/text.h"
#include "content/dorvel_link_list.h"

namespace kivra {

/// Stands for the cache that holds the heights of all menu groups, which is written out with each of them.
struct SharedMenuHeights {};

template <>
struct json::Codec<SharedMenuHeights> {
    static QJsonValue encode(SharedMenuHeights);
};

/// One titled, collapsible group of buttons in the voice-command menu.
struct MenuDataList {
    static constexpr double itemHeight = 34;
    static constexpr double lineSpacing = 11;
    static constexpr double topInset = 13;
    static constexpr double bottomInset = 17;

    std::optional<QList<DorvelLinkList>> linkList;
    std::optional<qint64> typeSeq;  ///< Its section, counted from 1.
    std::optional<QString> type;    ///< Its title.
    std::optional<bool> isOpen;     ///< Absent counts as open.
    json::Generated<QString> cacheKey{newIdentifier()};
    json::Generated<SharedMenuHeights> heightCache{};
    KIVRA_JSON(linkList, typeSeq, type, isOpen, cacheKey, heightCache)

    /// The height of the area that holds the buttons. It is worked out once, then cached.
    double listHeight() const;
};

}  // namespace kivra
