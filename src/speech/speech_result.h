#pragma once

#include "services/transfer/send_msg_param_type.h"

namespace kivra {

/// How a recognised sentence travels to the bot: as speech, with the service's alternatives as it gave them.
inline SendMsgParamType speechResultParameter(const std::optional<QList<AlternativeData>> &alternatives)
{
    return SendMsgParamType::asrData({.inputType = "3", .alternatives = alternatives});
}

}  // namespace kivra
