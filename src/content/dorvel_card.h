#pragma once

#include "base/cache.h"
#include "base/json.h"
#include "base/text.h"
#include "content/anno_model.h"
#include "content/dorvel_c_image_data.h"
#include "content/dorvel_c_link.h"
#include "content/dorvel_c_param.h"
#include "content/dorvel_c_text.h"
#include "content/dorvel_fund_text.h"
#include "content/dorvel_fx_text.h"
#include "content/large_record.h"

#include <memory>

namespace kivra {

/// One card of a card message: a header or special body, a table of rows, buttons and an annotation.
struct DorvelCard {
    KIVRA_LARGE_RECORD(DorvelCard)

    /// The measured heights of a card and of its areas.
    struct CacheHeight {
        std::optional<double> total;
        std::optional<double> top;
        std::optional<double> middle;
        std::optional<double> bottom;
        std::optional<double> annotation;
        KIVRA_JSON(total, top, middle, bottom, annotation)
    };

    using HeightCache = Cache<QString, CacheHeight>;

    json::Generated<QString> identifierKey{newIdentifier()};
    std::optional<qint64> cLinkType;
    std::optional<QString> cName;
    std::optional<QString> cWidth;  ///< A width class. Without one the card has no height.
    std::optional<QString> cTitle;
    std::optional<QString> cBreakLine;
    std::optional<QString> cMessage;
    std::optional<QString> cTextType;  ///< The kind of card.
    std::optional<bool> cMoneyOk;
    std::optional<QList<DorvelCText>> cTexts;     ///< The rows of the table.
    std::optional<QList<DorvelCText>> cTexts2;    ///< The lines of the annotation.
    std::optional<QList<DorvelCLink>> cLinkList;  ///< The buttons.
    std::optional<DorvelCImageData> cImageData;
    std::optional<qint64> cLvlCount;
    std::optional<qint64> cYLvlCount;
    std::optional<qint64> cYDigit;
    std::optional<QList<DorvelCParam>> cParam;
    std::optional<AnnoModel> annoModel;
    std::optional<QString> cDate;
    std::optional<QString> leftTitle;
    std::optional<QString> rightTitle;
    std::optional<QList<DorvelFxText>> fxTexts;
    std::optional<QList<DorvelFxText>> leftFxTexts;
    std::optional<QList<DorvelFxText>> rightFxTexts;
    std::optional<QList<DorvelFundText>> cFundTexts;
    std::optional<QString> cLinkDisable;
    json::Generated<std::shared_ptr<HeightCache>> calculateCache{newHeightCache()};  ///< Shared by all copies.
    json::Generated<QString> cacheKey{newIdentifier()};  ///< The one key used in `calculateCache`.
    KIVRA_JSON(identifierKey, cLinkType, cName, cWidth, cTitle, cBreakLine, cMessage, cTextType, cMoneyOk, cTexts,
               cTexts2, cLinkList, cImageData, cLvlCount, cYLvlCount, cYDigit, cParam, annoModel, cDate, leftTitle,
               rightTitle, fxTexts, leftFxTexts, rightFxTexts, cFundTexts, cLinkDisable, calculateCache, cacheKey)

    double cWidthValue() const;

    /// What this card or a copy of it stored last for that width, unless that has expired. The heights at the card's
    /// own width are kept under `cacheKey`, those at another (a screen too narrow for it) apart from them.
    std::optional<CacheHeight> cachedHeight(std::optional<double> width = std::nullopt) const;
    void storeHeight(const CacheHeight &height, std::optional<double> width = std::nullopt) const;

    /// Rebuilds the annotation from `cTexts2`, when the card has any.
    void checkAnnoModel();

private:
    static std::shared_ptr<HeightCache> newHeightCache();
};

KIVRA_EXTERN_CODEC(DorvelCard);

}  // namespace kivra
