/*
 * Works out a card's width, keeps its measured heights and rebuilds its note. Heights go through
 * `keyAt()` both when stored and when looked up, so the two agree on the key.
 */
#include "content/dorvel_card.h"

#include "platform/platform.h"

#include <QStringList>

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelCard);
KIVRA_DEFINE_CODEC(DorvelCard);

double DorvelCard::cWidthValue() const
{
    constexpr double narrowWidth = 200;
    constexpr double usualWidth = 250;
    return cWidth && cWidth->contains("secard") ? narrowWidth : usualWidth;
}

namespace {

QString keyAt(const DorvelCard &card, std::optional<double> width)
{
    // For a usual card, no width and 250 both give the bare `cacheKey`, while 180 gives `cacheKey`
    // followed by "@180".
    return !width || *width == card.cWidthValue() ? card.cacheKey.value
                                                  : card.cacheKey.value + QString("@%1").arg(*width);
}

}  // namespace

std::optional<DorvelCard::CacheHeight> DorvelCard::cachedHeight(std::optional<double> width) const
{
    return calculateCache.value->value(keyAt(*this, width));
}

// Const, yet visible to every copy of the card, because the cache is reached through a shared
// pointer.
void DorvelCard::storeHeight(const CacheHeight &height, std::optional<double> width) const
{
    calculateCache.value->insert(height, keyAt(*this, width));
}

void DorvelCard::checkAnnoModel()
{
    if (!cTexts2)
        return;
    QStringList lines;
    // A row without text still adds an empty line.
    for (const DorvelCText &row : std::as_const(*cTexts2))
        lines.append(row.cText.value_or(QString()));
    // Replaces the whole note, so `isOpen`, `useHtml` and the measured `size` return to their
    // defaults.
    annoModel = AnnoModel{.title = cTitle.value_or(QString()), .content = lines.join('\n')};
}

std::shared_ptr<DorvelCard::HeightCache> DorvelCard::newHeightCache()
{
    return std::make_shared<HeightCache>([] { return platform().scheduler->now(); });
}

}  // namespace kivra
