#pragma once

#include "base/cache.h"

#include <QImage>
#include <QJsonArray>

namespace kivra {

/// A downloaded image, decoded.
struct CachedImage {
    QImage still;          ///< The image, or the first frame of an animation.
    QByteArray animation;  ///< The GIF that it came from, when it moves.
};

/// The owner of the caches that the whole library shares.
struct CacheManager {
    static CacheManager &shared();

    void clearCache();

    Cache<QString, QJsonArray> messageCache;
    Cache<QString, double> cardHeightCache;
    Cache<QString, double> menuDataListCache;
    Cache<QString, CachedImage> imageCache;  ///< By the text of the address.
};

}  // namespace kivra
