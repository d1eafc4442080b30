#pragma once

#include "base/text.h"
#include "content/dorvel_content.h"
#include "services/transfer/send_msg_param_type.h"

#include <functional>

namespace kivra {

/// What a form hands back when the customer confirms or closes it: the parts of one typed message, and the road
/// that the chat screen takes with them.
struct FormAnswer {
    enum class Road {
        send,        ///< Take the sheet away, bring the input bar back, then send.
        close,       ///< Take the sheet away and bring the bar back; nothing is sent.
        checkCode,   ///< Take the sheet away; the host checks `verifyCode`, then `afterHostCheck()` is sent.
        sendAtOnce,  ///< Send now; the sheet stays open.
        survey,      ///< As send, but only when both ratings are given; then the chat starts afresh.
    };

    Road road = Road::send;
    std::optional<QString> textMessage;  ///< Shown as the customer's words; absent leaves the key out.
    std::optional<QString> type = QString("1");
    SendMsgParamType parameter;
    QString verifyCode;                  ///< The typed transaction code, for checkCode.
    std::optional<DorvelLinkList> link;  ///< A picked voice command, which the chat may show as the customer's echo.

    static FormAnswer send(std::optional<QString> textMessage, SendMsgParamType parameter,
                           std::optional<QString> type = QString("1"))
    {
        return {Road::send, std::move(textMessage), std::move(type), std::move(parameter), {}, {}};
    }
    static FormAnswer plainClose() { return {Road::close, std::nullopt, std::nullopt, {}, {}, {}}; }
    /// A picked voice command: sent with no words, as the item itself.
    static FormAnswer command(const DorvelLinkList &link)
    {
        return {Road::send, std::nullopt, QString("4"), SendMsgParamType::link(link), {}, link};
    }
    /// A close that still says something when it has both a text and a record.
    static FormAnswer closedWindow(const std::optional<QString> &textMessage,
                                   const std::optional<TransferSendMsg::Parameters::Transaction> &parameter);

    /// The link counts by its parts on the wire, which the parameter already holds.
    bool operator==(const FormAnswer &other) const
    {
        return road == other.road && textMessage == other.textMessage && type == other.type &&
               parameter == other.parameter && verifyCode == other.verifyCode &&
               link.has_value() == other.link.has_value();
    }
};

/// The host's answer to a transaction code, as "validSuccess": "Y" for a returnCode "0000", "N" for any other
/// object, empty for an answer that is not a JSON object.
QString validSuccessOf(const QString &hostAnswer);

/// The message of a checkCode answer once the host has answered.
FormAnswer afterHostCheck(const FormAnswer &answer, const QString &hostAnswer);

/// Asks the host to check a code: the code, the message id, and where the host's answer goes.
using CodeCheck = std::function<void(const QString &code, const QString &messageId,
                                     std::function<void(const QString &hostAnswer)> reply)>;

/// The checkCode road after the sheet has gone: the host's answer decides what `send` receives. Without an answer
/// nothing is sent.
void runCodeCheck(const FormAnswer &answer, const CodeCheck &check, std::function<void(const FormAnswer &)> send);

/// How the answer fields of a content become fields of a record.
namespace answer {
using kivra::orEmpty;
/// The close intents, when both are there and not empty.
bool hasBothCloseIntents(const DorvelContent &content);
}  // namespace answer

}  // namespace kivra
