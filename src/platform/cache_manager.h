#pragma once

#include "base/cache.h"

#include <QImage>
#include <QJsonArray>

namespace kivra {

/// A downloaded image, decoded.
struct CachedImage {
    QImage still;          ///< The image, or the first frame of an animation.
    QByteArray animation;  ///< The GIF that it came from, when it moves.
    QSize decodedFor;      ///< The pixels that it was made small enough to cover; empty when it was kept whole.

    /// What it holds in memory.
    qint64 bytes() const { return still.sizeInBytes() + animation.size(); }
};

/// The owner of the caches that the whole library shares.
struct CacheManager {
    static CacheManager &shared();

    void clearCache();

    Cache<QString, QJsonArray> messageCache;
    Cache<QString, double> cardHeightCache;
    Cache<QString, double> menuDataListCache;
    /// By the text of the address. Fifty pictures as a row shows them on the sharpest phone's screen (400 pixels a
    /// side) take 32 MB; the limit holds fewer of the larger ones, whatever their count.
    static constexpr qint64 maximumImageBytes = 32 * 1024 * 1024;
    Cache<QString, CachedImage> imageCache;
};

}  // namespace kivra
