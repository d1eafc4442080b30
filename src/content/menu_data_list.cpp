/*
 * Computes a menu group's height from its links and shares it through the `CacheManager` under the
 * group's `cacheKey`.
 */
#include "content/menu_data_list.h"

#include "platform/cache_manager.h"

#include <algorithm>

namespace kivra {

QJsonValue json::Codec<SharedMenuHeights>::encode(SharedMenuHeights)
{
    return json::encode(CacheManager::shared().menuDataListCache);
}

double MenuDataList::listHeight() const
{
    auto &cache = CacheManager::shared().menuDataListCache;
    if (const std::optional<double> cached = cache.value(cacheKey.value))
        return *cached;
    // Returns without caching, so links that arrive later still get measured.
    if (!linkList)
        return 0;

    double lines = 0;
    for (const DorvelLinkList &link : *linkList) {
        if (link.lParameter)
            lines = std::max(lines, static_cast<double>(link.lParameter->row.value_or(0)));
    }
    // With at most 3 rows: 13 + 3 * 34 + 2 * 11 + 17 = 154.
    const double height = topInset + lines * itemHeight + (lines - 1) * lineSpacing + bottomInset;
    cache.insert(height, cacheKey.value);
    return height;
}

}  // namespace kivra
