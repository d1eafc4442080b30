#include "services/transfer/get_msg.h"

namespace kivra::TransferGetMsg {

void Msg::didDecode()
{
    content = json::decodeBytes<Content>(contentText.toUtf8());
}

void Output::didDecode()
{
    msgModel = json::tryDecodeBytes<Msg>(msg.toUtf8());
}

}  // namespace kivra::TransferGetMsg
