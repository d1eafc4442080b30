#include "conversation/chat_history.h"

#include "base/console.h"
#include "content/count_bounds.h"
#include "conversation/chat_session.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kivra {

QList<ChatHistory::Envelope> ChatHistory::checkHadHistory()
{
    const SDKObjects settings;
    const CredentialLookup owner = platform().credentials->lookUp(loginTokenKey);
    if (std::holds_alternative<Unreachable>(owner)) {
        // A store that cannot be reached is not one without an owner: the next start may find the keyring again.
        if (settings.clearFlag != "NO")
            platform().settings->removeData(historyKey);
        keepInMemoryOnly("The keyring cannot say whose conversation is saved");
        return showKeptForThisRun();
    }
    if (settings.clearFlag == "NO" && !platform().settings->data(historyKey) &&
        platform().settings->holdsData(historyKey)) {
        // There, but not to be read now (no access, no descriptors left): it is not an empty history.
        keepInMemoryOnly("The saved conversation cannot be read now");
        return showKeptForThisRun();
    }
    m_isInMemoryOnly = false;
    if (owner == CredentialLookup(ownerDigest(settings.loginToken)) && settings.clearFlag == "NO") {
        if (std::optional<QList<Envelope>> saved = getMessages(); saved && !saved->isEmpty()) {
            setContents(*std::move(saved));
            saveMessages();
            return m_allContents;
        }
    }
    discard();
    return {};
}

bool ChatHistory::append(const Envelope &envelope)
{
    QByteArray encoded;
    try {
        encoded = json::encodeBytes(envelope);
    } catch (const json::Error &) {
        return false;  // It cannot be kept; what was saved stays as it was.
    }
    m_allContents.append(envelope);
    m_encoded.append(encoded);
    return saveMessages();
}

void ChatHistory::updateRecords(const std::function<bool(DorvelContent &record)> &change)
{
    bool changedAny = false;
    for (qsizetype index = 0; index < m_allContents.size(); ++index) {
        bool changed = false;
        for (DorvelContent &record : m_allContents[index].content)
            changed = change(record) || changed;
        if (!changed)
            continue;
        try {
            m_encoded[index] = json::encodeBytes(m_allContents[index]);
            changedAny = true;
        } catch (const json::Error &) {
        }
    }
    if (changedAny)
        saveMessages();
}

bool ChatHistory::saveMessages()
{
    if (m_isInMemoryOnly) {
        platform().settings->keepForThisRun(m_thisRunKey, '[' + m_encoded.join(',') + ']');
        return true;
    }
    return platform().settings->setData(historyKey, '[' + m_encoded.join(',') + ']');
}

void ChatHistory::setContents(QList<Envelope> contents)
{
    m_allContents.clear();
    m_encoded.clear();
    for (Envelope &envelope : contents) {
        try {
            m_encoded.append(json::encodeBytes(envelope));
            m_allContents.append(std::move(envelope));
        } catch (const json::Error &) {
            // What cannot be written cannot be read back either.
        }
    }
}

std::optional<QList<ChatHistory::Envelope>> ChatHistory::getMessages() const
{
    const std::optional<QByteArray> saved = platform().settings->data(historyKey);
    return saved ? decodeSaved(*saved) : std::nullopt;
}

std::optional<QList<ChatHistory::Envelope>> ChatHistory::decodeSaved(const QByteArray &saved)
{
    // One by one, so that a damaged entry, or one that a later version wrote otherwise, costs only itself.
    QList<Envelope> envelopes;
    const auto keep = [&envelopes](qsizetype index, const std::function<QJsonValue()> &entry) {
        try {
            envelopes.append(json::decode<Envelope>(boundedCounts(entry())));
        } catch (const json::Error &error) {
            console::log(
                QString("Saved message %1 could not be read and is left out (%2).").arg(index).arg(error.message()));
        }
    };
    if (const std::optional<QJsonValue> whole = json::tryParse(saved)) {
        if (!whole->isArray())
            return std::nullopt;
        const QJsonArray entries = whole->toArray();
        envelopes.reserve(entries.size());
        for (qsizetype index = 0; index < entries.size(); ++index)
            keep(index, [&] { return entries.at(index); });
        return envelopes;
    }
    const std::optional<QList<QByteArrayView>> pieces = json::arrayElements(saved);
    if (!pieces)
        return std::nullopt;
    for (qsizetype index = 0; index < pieces->size(); ++index)
        keep(index, [&] { return json::parse(pieces->at(index).toByteArray()); });
    return envelopes;
}

bool ChatHistory::holds(const QString &msgId) const
{
    return std::ranges::any_of(m_allContents, [&](const Envelope &envelope) { return envelope.msgId == msgId; });
}

void ChatHistory::deleteMessage()
{
    setContents({});
    if (m_isInMemoryOnly)
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
    else
        platform().settings->removeData(historyKey);
}

void ChatHistory::keepInMemoryOnly(const QString &why)
{
    m_thisRunKey = QString(historyKey) + '/' + ownerDigest(SDKObjects().loginToken);
    if (!std::exchange(m_isInMemoryOnly, true))
        console::log(why + ": this one is kept in memory only.");
}

QList<ChatHistory::Envelope> ChatHistory::showKeptForThisRun()
{
    const std::optional<QByteArray> kept = platform().settings->keptForThisRun(m_thisRunKey);
    if (SDKObjects().clearFlag != "NO" || !kept) {
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
        return {};
    }
    setContents(decodeSaved(*kept).value_or(QList<Envelope>()));
    return m_allContents;
}

void ChatHistory::discard()
{
    const bool isOwner = platform().credentials->setValue(loginTokenKey, ownerDigest(SDKObjects().loginToken));
    platform().settings->removeData(historyKey);
    // The keyring may still name the customer before: what this one says must not be saved under that name.
    if (!isOwner) {
        keepInMemoryOnly("The keyring will not take this customer as the owner of the conversation");
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
    }
}

}  // namespace kivra
