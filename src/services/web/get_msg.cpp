/*
 * Unwraps a polled reply in three steps: the reply, the message in its `msg`, and the envelope in
 * that message's `content`. The result is built only after the last step, so a failure at any
 * level yields no partly read message.
 */
#include "services/web/get_msg.h"

#include "base/console.h"
#include "content/count_bounds.h"
#include "content/text_bounds.h"

namespace kivra {

GetMsg::Output GetMsgResponse::parse(const QByteArray &jsonData)
{
    using namespace GetMsg;
    return loggingDecodeFailure("GetMsgResponse", [&] {
        auto reply = json::decodeBytes<BaseOutput>(jsonData);
        // The reply's msgId is not cut: the check below needs its real length, and the
        // acknowledgement its full text.
        cutOuterTexts({&reply.key});
        if (reply.msgId.size() > maximumIdLength) {
            // The ids seen could not keep it whole: it goes as a message that does not decode.
            console::log(QString("A message of the bank with an id of %1 characters, longer than any id, is "
                                 "acknowledged and left out.")
                             .arg(reply.msgId.size()));
            // Returns before `msg` is decoded, with the id still there to acknowledge.
            return Output{.key = reply.key, .msgId = reply.msgId, .code = reply.code, .isLeftOut = true};
        }
        auto message = json::decodeBytes<Output::BaseMsg>(reply.msg.toUtf8());
        // `content` is not in this list, because shortened JSON text would no longer parse;
        // boundedMessage works on the parsed value instead.
        cutOuterTexts({&message.action, &message.msgId, &message.from, &message.startTime, &message.sessionId});
        const auto content = message.content == u"null"
                                 ? Output::Content()
                                 : json::decode<Output::Content>(boundedMessage(json::parse(message.content.toUtf8())));
        return Output{
            .key = reply.key,
            .msg = {message.action, message.msgId, message.from, message.startTime, message.sessionId, content},
            .msgId = reply.msgId,
            .code = reply.code,
        };
    });
}

}  // namespace kivra
