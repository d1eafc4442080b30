#pragma once

#include <QScopedValueRollback>
#include <QString>

namespace kivra {

/// The chat session id of a customer: the first 22 hexadecimal digits of the MD5 digest of the login token followed
/// by the deployment's suffix. The same token always gives the same id.
QString sessionIdFor(const QString &loginToken, const QString &suffix);

/// Whose history is saved: a one-way digest of the login token, never the token.
QString ownerDigest(const QString &loginToken);

/// Who is talking to the customer, and whether the chat still runs.
class ChatSession {
public:
    /// Derives the session id from the stored token and hands it to the host's facade too.
    void start();

    const QString &aSessionId() const { return m_sessionId; }

    /// Whether the assistant answers the customer now, rather than a live agent: the newest envelope says which.
    bool isAssistantAnswering() const { return m_isAssistantAnswering; }

    /// What an envelope said of who answers from it on (its dispatch plan's `isFromKivra`).
    void answeredBy(bool isAssistant) { m_isAssistantAnswering = isAssistant; }

    /// Envelopes of the saved history that come in above the newest name who answered then: what they say lasts
    /// until the answer of this call ends, and then who answers now is as it was.
    [[nodiscard]] QScopedValueRollback<bool> replayingOlderEnvelopes()
    {
        return QScopedValueRollback<bool>(m_isAssistantAnswering);
    }

    /// A new conversation begins with the assistant.
    void startOver() { m_isAssistantAnswering = true; }

    /// Once the chat has closed, nothing more is sent, saved or shown.
    bool isClosed() const { return m_isClosed; }
    void close() { m_isClosed = true; }

private:
    QString m_sessionId;
    bool m_isAssistantAnswering = true;
    bool m_isClosed = false;
};

}  // namespace kivra
