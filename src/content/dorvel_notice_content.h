#pragma once

#include "base/json.h"
#include "base/text.h"

namespace kivra {

/// One declaration or document that the customer is asked to read.
struct DorvelNoticeContent {
    json::Generated<QString> identifierKey{newIdentifier()};
    std::optional<QString> noticeFile;  ///< The code of a document to download.
    std::optional<QString> noticeFileApi;
    std::optional<QString> noticeContent;  ///< The notice's own text.
    std::optional<QString> noticeTitle;
    std::optional<QString> openEffect;
    std::optional<bool> mustCheck;  ///< Whether it must be ticked before going on.
    std::optional<bool> isChecked;
    std::optional<QString> display;  ///< A warning under the title.
    KIVRA_JSON(identifierKey, noticeFile, noticeFileApi, noticeContent, noticeTitle, openEffect, mustCheck, isChecked,
               display)
};

}  // namespace kivra
