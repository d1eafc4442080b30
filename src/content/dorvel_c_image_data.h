#pragma once

#include "base/json.h"

namespace kivra {

/// A label and a value laid over a header. Each may end in "::" and a colour.
struct DorvelCImageText {
    std::optional<QString> cImageTextTitle;
    std::optional<QString> cImageText;
    std::optional<QString> cImageTextTag;  ///< Only its presence counts.
    KIVRA_JSON(cImageTextTitle, cImageText, cImageTextTag)
};

/// A card's header. Its background is the first usable one of the first three members, or else white.
struct DorvelCImageData {
    std::optional<QString> cBackgroundColor;  ///< Hexadecimal.
    std::optional<QString> cAppImage;         ///< One of the library's own images.
    std::optional<QString> cImageUrl;
    std::optional<qint64> cImageTextType;  ///< The layout, 1 to 12.
    std::optional<QList<DorvelCImageText>> cImageTexts;
    std::optional<QString> cImageTag;
    KIVRA_JSON(cBackgroundColor, cAppImage, cImageUrl, cImageTextType, cImageTexts, cImageTag)
};

}  // namespace kivra
