#pragma once

#include "base/json.h"
#include "content/alternative_data.h"

namespace kivra::AsrDataModel {

using AlternativeData = kivra::AlternativeData;

/// One text frame of the speech service: the ready signal, an interim result or the final one.
struct ResponeData {
    std::optional<QString> confidence;
    std::optional<QString> content;  ///< "ok" when ready; the recognised sentence.
    std::optional<QString> content_with_tag;
    std::optional<QString> type;  ///< "server_ready" or "speech_end" are acted on.
    std::optional<bool> is_fake;
    std::optional<QString> fixed_content;  ///< The interim sentence, as it is to be shown.
    std::optional<QString> signal;         ///< "end" is acted on.
    std::optional<QString> oneshot_hotword_status;
    std::optional<QList<AlternativeData>> alternatives;
    KIVRA_JSON(confidence, content, content_with_tag, type, is_fake, fixed_content, signal, oneshot_hotword_status,
               alternatives)

    bool operator==(const ResponeData &) const = default;
};

}  // namespace kivra::AsrDataModel
