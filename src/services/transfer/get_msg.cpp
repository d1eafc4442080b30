#include "services/transfer/get_msg.h"

#include "content/count_bounds.h"
#include "content/text_bounds.h"

namespace kivra::TransferGetMsg {

void Msg::didDecode()
{
    content = json::decode<Content>(boundedTexts(boundedCounts(json::parse(contentText.toUtf8()))));
}

void Output::didDecode()
{
    msgModel = json::tryDecodeBytes<Msg>(msg.toUtf8());
}

}  // namespace kivra::TransferGetMsg
