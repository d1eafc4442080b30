#include "services/transfer/get_msg.h"

#include "base/console.h"
#include "content/count_bounds.h"
#include "content/text_bounds.h"

namespace kivra::TransferGetMsg {

void Msg::didDecode()
{
    cutOuterTexts({&action, &msgId, &from, &startTime, &sessionId});  // Only the reply's own id is read.
    content = json::decode<Content>(boundedMessage(json::parse(contentText.toUtf8())));
}

void Output::didDecode()
{
    cutOuterTexts({&key});
    if (msgId && msgId->size() > maximumIdLength) {
        // Neither the history nor the ids seen could keep it whole: it goes as a message that does not decode.
        console::log(QString("A message of the bank with an id of %1 characters, longer than any id, is acknowledged "
                             "and left out.")
                         .arg(msgId->size()));
        return;
    }
    msgModel = json::tryDecodeBytes<Msg>(msg.toUtf8());
}

}  // namespace kivra::TransferGetMsg
