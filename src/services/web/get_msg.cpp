#include "services/web/get_msg.h"

#include "content/count_bounds.h"

namespace kivra {

GetMsg::Output GetMsgResponse::parse(const QByteArray &jsonData)
{
    using namespace GetMsg;
    return loggingDecodeFailure("GetMsgResponse", [&] {
        const auto reply = json::decodeBytes<BaseOutput>(jsonData);
        const auto message = json::decodeBytes<Output::BaseMsg>(reply.msg.toUtf8());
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
