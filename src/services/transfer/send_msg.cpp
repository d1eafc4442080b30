/*
 * Builds the JSON body of a customer's message and wraps it in a POST task. An encoding error
 * thrown while the body is built is caught in task(), logged and answered with a
 * default-constructed task.
 */
#include "services/transfer/send_msg.h"

#include "base/console.h"

namespace kivra {

QJsonObject TransferSendMsg::Input::convertToDictionary() const
{
    using Kind = SendMsgParamType::Kind;
    const bool isLink = parameter.kind == Kind::cLink || parameter.kind == Kind::link;
    // Only a link may go without a record, as an empty object; any other kind reaches
    // parameterDictionary even when its record is undefined.
    const bool goesEmpty = isLink && parameter.parameter.isUndefined();

    QJsonObject body{{"sessionId", sessionId}, {"channel", channel}};
    json::writeField(body, "textMessage", textMessage);
    json::writeField(body, "type", type);
    body.insert("parameter", goesEmpty ? QJsonObject() : parameterDictionary(parameter.parameter));
    return body;
}

HTTPTask TransferSendMsgRequest::task(const std::optional<URLParameters> &,
                                      const std::optional<BodyParameters> &bodyParameters)
{
    try {
        return {.kind = HTTPTask::requestJSONBody,
                .bodyParameters = bodyParameters ? bodyParameters->convertToDictionary() : QJsonObject()};
    } catch (const json::Error &error) {
        console::log(error.message());
        return {};
    }
}

}  // namespace kivra
