/*
 * Makes the one shared set of caches on first use, and empties them together.
 */
#include "platform/cache_manager.h"

namespace kivra {

CacheManager &CacheManager::shared()
{
    // The limit is set during initialisation, so no caller meets the image cache without it.
    static CacheManager instance = [] {
        CacheManager made;
        made.imageCache.setCostLimit(maximumImageBytes, &CachedImage::bytes);
        return made;
    }();
    return instance;
}

void CacheManager::clearCache()
{
    messageCache.removeAllValue();
    cardHeightCache.removeAllValue();
    menuDataListCache.removeAllValue();
    imageCache.removeAllValue();
}

}  // namespace kivra
