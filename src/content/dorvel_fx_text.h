#pragma once

#include "base/json.h"

namespace kivra {

/// A figure that the server sends either as text, which is kept, or as a number, which gets four decimals.
struct FigureText : std::optional<QString> {
    using std::optional<QString>::optional;
};

template <>
struct json::Codec<FigureText> : Codec<std::optional<QString>> {
    static FigureText decode(const QJsonValue &value);
};

/// One exchange rate of a card.
struct DorvelFxText {
    std::optional<QString> fxTextType;
    std::optional<QString> rateLabel;
    FigureText rate;  ///< Always present once decoded: zero when the server sent none.
    std::optional<QString> rateDate;
    std::optional<QString> rateDateLabel;
    std::optional<QString> currCode;
    std::optional<QString> cAppImage;
    std::optional<QString> cImageUrl;
    std::optional<QString> currName;
    FigureText amount;
    std::optional<QString> amountLabel;
    std::optional<QString> unit;
    std::optional<QString> discountName;
    std::optional<QString> discountLabel;
    KIVRA_JSON(fxTextType, rateLabel, rate, rateDate, rateDateLabel, currCode, cAppImage, cImageUrl, currName, amount,
               amountLabel, unit, discountName, discountLabel)

    /// Four decimals after the locale's separator, rounded half to even, without grouping.
    static QString keepFourDecimal(double value);

    void didDecode();
};

}  // namespace kivra
