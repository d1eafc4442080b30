#pragma once

#include "base/json.h"

namespace kivra {

/// One row of a card's table.
struct DorvelCText {
    /// One of several amounts in a row.
    struct DorvelCAmt {
        std::optional<QString> cUnit;
        std::optional<QString> cAmount;
        KIVRA_JSON(cUnit, cAmount)
    };

    std::optional<QString> cTextClass;  ///< The kind of row.
    std::optional<QString> cLabel;
    std::optional<QString> cText;
    std::optional<bool> cUseHtml;  ///< Whether label and value keep their markup.
    std::optional<QString> cDesc;
    std::optional<QString> cUnit;
    std::optional<QString> cAmount;
    std::optional<QString> cAddress;
    std::optional<QString> cDistance;
    std::optional<QString> cCoinType;
    std::optional<QString> cPhone;
    std::optional<QString> updateTime;
    std::optional<QString> updateTimeClass;
    std::optional<QString> symbol;
    std::optional<QString> symbolNm;
    std::optional<QString> quoteChange;
    std::optional<QString> quoteChangePercent;
    std::optional<QString> price;
    std::optional<QString> quoteChangeColor;
    json::OrEmpty<QList<DorvelCAmt>> cAmtList;    ///< Shown as one row for each amount.
    json::OrEmpty<QStringList> cTextList;         ///< Shown as one row for each bullet.
    json::Generated<bool> isCTextListLast{true};  ///< False on all but the last row of a split list.
    KIVRA_JSON(cTextClass, cLabel, cText, cUseHtml, cDesc, cUnit, cAmount, cAddress, cDistance, cCoinType, cPhone,
               updateTime, updateTimeClass, symbol, symbolNm, quoteChange, quoteChangePercent, price, quoteChangeColor,
               cAmtList, cTextList, isCTextListLast)

    /// A stock's name above its symbol.
    QString groupStock() const;

    /// Its change above the percentage in brackets.
    QString groupStockChange() const;

    /// Turns the line-break tags of a plain row into line feeds.
    void didDecode();
};

}  // namespace kivra
