/*
 * Splits the origin tag off a page's text, passes a customer's text to the selected channel and
 * keeps it in the history. submit() strips no tag itself, so a tagged text has to go through
 * taggedText() first.
 */
#include "conversation/outbox.h"

#include "settings/settings.h"

namespace kivra {

std::pair<QString, TextOrigin> taggedText(const QString &text)
{
    QString shown = text;
    // The longer tags are tested before "alt", which both contain: tested first, it would match
    // them too and leave "ASR" or "faq" in the text.
    if (text.contains("ASRalt"))
        return {shown.remove("ASRalt"), TextOrigin::voiceEcho()};
    if (text.contains("faqalt")) {
        shown.remove("faqalt");
        // The question may hold "id" itself ("Android"); the id follows the last one.
        const qsizetype split = shown.lastIndexOf("id");
        if (split < 0)
            return {shown, TextOrigin::faq({})};
        // From "faqaltAndroid loginid42" the last "id" is at 13, which gives the question "Android
        // login" and the id "42".
        return {shown.left(split), TextOrigin::faq(shown.mid(split + 2))};
    }
    if (text.contains("alt"))
        return {shown.remove("alt"), TextOrigin::echo()};
    return {shown, TextOrigin::typed()};
}

void Outbox::submit(const QString &text, const TextOrigin &origin, const QDateTime &sentDate)
{
    const NetworkEnvironment channel = SDKObjects().nowAPIselected;
    if (origin.isSent() && channel == NetworkEnvironment::web)
        m_webChannel.requestSendMsg(text);  // The web channel knows no FAQ id.
    if (origin.isSent() && channel == NetworkEnvironment::transfer) {
        TransferSendMsg::Parameters::Normal parameter;
        if (origin.kind == TextOrigin::Kind::faq) {
            parameter.intent = "queryFaqById";
            // A question without an id still goes out with its intent; faqId is then left unset.
            if (!origin.faqId.isEmpty())
                parameter.faqId = origin.faqId;
        } else {
            parameter.inputType = "1";
        }
        m_channel.requestTransSendMsg(text, "1", false, SendMsgParamType::normal(parameter));
    }
    // Echoes are kept too, and a sent text is kept without waiting for its outcome.
    m_history.append(userRecord(text, sentDate));
}

TransferGetMsg::Content userRecord(const QString &text, const QDateTime &sentDate)
{
    DorvelContent record;
    record.type = 1;
    record.text = text;
    return {.from = "user",
            .showTime = sentDate.toString(TransferGetMsg::showTimeFormat),
            .content = {record},
            .role = "user"};
}

}  // namespace kivra
