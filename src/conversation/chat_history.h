#pragma once

#include "services/transfer/get_msg.h"

namespace kivra {

/// The envelopes that the chat has shown, in order, and their copy on disk, which a later chat of the same customer
/// shows again.
class ChatHistory {
public:
    using Envelope = TransferGetMsg::Content;

    /// Decides whether the saved history belongs to the stored customer and may be shown: the same owner and the
    /// clear flag "NO". Answers the envelopes to show again, which become `allContents`; otherwise it forgets the saved
    /// history, makes the stored customer its owner and answers nothing.
    ///
    /// When the credential store cannot say who the owner is, the saved history may be someone else's: it is neither
    /// shown nor touched (unless the clear flag asks for it to go), and this chat is kept in memory only, for this run
    /// of the application: the same customer's next chat in it shows it again. So is a chat whose customer the store
    /// would not take as the new owner, and one whose saved history is there but cannot be read now.
    QList<Envelope> checkHadHistory();

    /// Appends and saves at once, encoding that envelope alone. Answers false when the disk refused it (the copy in
    /// memory still has it).
    bool append(const Envelope &envelope);

    /// Changes the records that `change` answers true for, and saves what changed.
    void updateRecords(const std::function<bool(DorvelContent &record)> &change);

    /// Writes `allContents`, unless the chat is kept in memory only. An encoding failure leaves the saved value as it
    /// was.
    bool saveMessages();

    /// The saved list, or nothing when there is none or it is no list. An entry that does not decode is left out, with
    /// a line on the console; the others are kept.
    std::optional<QList<Envelope>> getMessages() const;

    /// Forgets the conversation, here and, unless it is kept in memory only, on disk.
    void deleteMessage();

    /// Empties the copy in memory only: the next chat of this customer still finds the saved one.
    void clear() { setContents({}); }

    const QList<Envelope> &allContents() const { return m_allContents; }

    /// Whether the conversation holds the bank's message of that id, from this chat or from an earlier one.
    bool holds(const QString &msgId) const;

private:
    void discard();
    void keepInMemoryOnly(const QString &why);
    QList<Envelope> showKeptForThisRun();
    void setContents(QList<Envelope> contents);
    static std::optional<QList<Envelope>> decodeSaved(const QByteArray &saved);

    bool m_isInMemoryOnly = false;
    QString m_thisRunKey;  ///< Where a chat kept in memory only lies, for its customer alone.
    QList<Envelope> m_allContents;
    QList<QByteArray> m_encoded;  ///< Of each envelope, so that a new one is the only one encoded.
};

/// Where the history and its owner are kept.
inline constexpr char historyKey[] = "MessageHistory";
inline constexpr char loginTokenKey[] = "LoginToken";

}  // namespace kivra
