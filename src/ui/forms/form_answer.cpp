/*
 * Works out the answers that depend on a condition: a close that may carry a record, and a code
 * that the host must judge. `runCodeCheck()` passes the code and message id to the host; its reply
 * goes through `afterHostCheck()`, which writes the verdict into the record and makes an ordinary
 * send of it. No state is kept between calls.
 */
#include "ui/forms/form_answer.h"

#include "base/console.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kivra {

FormAnswer FormAnswer::closedWindow(const std::optional<QString> &textMessage,
                                    const std::optional<TransferSendMsg::Parameters::Transaction> &parameter)
{
    if (!textMessage || !parameter)
        return plainClose();
    return send(textMessage, SendMsgParamType::checkCode(*parameter));
}

QString validSuccessOf(const QString &hostAnswer)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(hostAnswer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        console::log("Something went wrong");
        return {};
    }
    const QJsonValue code = document.object().value("returnCode");
    // The code must be a text: a number 0 or a missing `returnCode` gives "N".
    return code.isString() && code.toString() == "0000" ? "Y" : "N";
}

namespace {
TransferSendMsg::Parameters::Transaction transactionOf(const FormAnswer &answer)
{
    // A parameter that is no object gives an empty record, so callers need no check.
    const QJsonValue &record = answer.parameter.parameter;
    return record.isObject() ? json::decode<TransferSendMsg::Parameters::Transaction>(record)
                             : TransferSendMsg::Parameters::Transaction{};
}
}  // namespace

FormAnswer afterHostCheck(const FormAnswer &answer, const QString &hostAnswer)
{
    auto record = transactionOf(answer);
    record.validSuccess = validSuccessOf(hostAnswer);
    return FormAnswer::send(answer.textMessage.value_or(QString()), SendMsgParamType::checkCode(record));
}

void runCodeCheck(const FormAnswer &answer, const CodeCheck &check, std::function<void(const FormAnswer &)> send)
{
    if (answer.road != FormAnswer::Road::checkCode || !check)
        return;
    const auto record = transactionOf(answer);
    // The answer and `send` are held by value, as the reply may come after this call has returned.
    check(answer.verifyCode, record.pushOtp0018MessageId.value_or(QString()),
          [answer, send = std::move(send)](const QString &hostAnswer) { send(afterHostCheck(answer, hostAnswer)); });
}

namespace answer {
bool hasBothCloseIntents(const DorvelContent &content)
{
    return !orEmpty(content.closeIntent).isEmpty() && !orEmpty(content.closeSecondBotIntent).isEmpty();
}
}  // namespace answer

}  // namespace kivra
