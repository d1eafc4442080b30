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

std::optional<DorvelCard::CacheHeight> DorvelCard::cachedHeight() const
{
    return calculateCache.value->value(cacheKey.value);
}

void DorvelCard::storeHeight(const CacheHeight &height) const
{
    calculateCache.value->insert(height, cacheKey.value);
}

void DorvelCard::checkAnnoModel()
{
    if (!cTexts2)
        return;
    QStringList lines;
    for (const DorvelCText &row : std::as_const(*cTexts2))
        lines.append(row.cText.value_or(QString()));
    annoModel = AnnoModel{.title = cTitle.value_or(QString()), .content = lines.join('\n')};
}

std::shared_ptr<DorvelCard::HeightCache> DorvelCard::newHeightCache()
{
    return std::make_shared<HeightCache>([] { return platform().scheduler->now(); });
}

}  // namespace kivra
