#pragma once

#include "conversation/chat_history.h"
#include "conversation/transfer_channel.h"
#include "conversation/web_channel.h"

#include <QDateTime>

namespace kivra {

/// Where a text of the customer comes from, which decides whether it still has to be sent.
struct TextOrigin {
    enum class Kind {
        typed,      ///< Typed, or chosen and not yet sent: it is sent.
        echo,       ///< The words of a choice that its caller has already sent.
        voiceEcho,  ///< A speech result, already sent with its alternatives.
        faq,        ///< A question of an FAQ list: it is sent with its id.
    };

    Kind kind = Kind::typed;
    QString faqId;

    static TextOrigin typed() { return {}; }
    static TextOrigin echo() { return {Kind::echo}; }
    static TextOrigin voiceEcho() { return {Kind::voiceEcho}; }
    static TextOrigin faq(const QString &id) { return {Kind::faq, id}; }

    bool isSent() const { return kind == Kind::typed || kind == Kind::faq; }
    bool operator==(const TextOrigin &) const = default;
};

/// The text of a page's "SendMsg", whose origin is written into it as a tag: "ASRalt" anywhere for a speech echo,
/// "faqalt" with the question and "id" before the id for an FAQ choice, "alt" anywhere for another echo.
std::pair<QString, TextOrigin> taggedText(const QString &text);

/// The customer's own texts: each is kept in the history, and sent unless it is an echo.
class Outbox {
public:
    Outbox(ChatHistory &history, TransferChannel &channel, WebChannel &webChannel)
        : m_history(history), m_channel(channel), m_webChannel(webChannel)
    {}

    void submit(const QString &text, const TextOrigin &origin, const QDateTime &sentDate);

private:
    ChatHistory &m_history;
    TransferChannel &m_channel;
    WebChannel &m_webChannel;
};

/// How the history keeps a text of the customer.
TransferGetMsg::Content userRecord(const QString &text, const QDateTime &sentDate);

}  // namespace kivra
