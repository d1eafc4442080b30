#include "conversation/chat_history.h"

#include "conversation/chat_session.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kivra {

QList<ChatHistory::Envelope> ChatHistory::checkHadHistory()
{
    const SDKObjects settings;
    const std::optional<QString> owner = platform().credentials->value(loginTokenKey);
    if (owner == ownerDigest(settings.loginToken) && settings.clearFlag == "NO") {
        if (std::optional<QList<Envelope>> saved = getMessages(); saved && !saved->isEmpty()) {
            m_allContents = *std::move(saved);
            saveMessages();
            return m_allContents;
        }
    }
    discard();
    return {};
}

bool ChatHistory::append(const Envelope &envelope)
{
    m_allContents.append(envelope);
    return saveMessages();
}

bool ChatHistory::saveMessages()
{
    QByteArray encoded;
    try {
        encoded = json::encodeBytes(m_allContents);
    } catch (const json::Error &) {
        return false;
    }
    return platform().settings->setData(historyKey, encoded);
}

std::optional<QList<ChatHistory::Envelope>> ChatHistory::getMessages() const
{
    const std::optional<QByteArray> saved = platform().settings->data(historyKey);
    if (!saved)
        return std::nullopt;
    try {
        return json::decodeBytes<QList<Envelope>>(*saved);
    } catch (const json::Error &) {
        return std::nullopt;
    }
}

void ChatHistory::deleteMessage()
{
    m_allContents.clear();
    platform().settings->removeData(historyKey);
}

void ChatHistory::discard()
{
    platform().credentials->setValue(loginTokenKey, ownerDigest(SDKObjects().loginToken));
    platform().settings->removeData(historyKey);
}

}  // namespace kivra
