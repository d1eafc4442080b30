#pragma once

#include "base/console.h"
#include "platform/scheduler.h"
#include "services/transfer/get_msg.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>

#include <limits>

#include <atomic>
#include <functional>
#include <future>

class QFile;
class QIODevice;

namespace kivra {

class SettingsStore;

/// The saved conversation as lines that grow at their end: one for each envelope as it is first kept, and one for
/// each later state of an envelope that changed. It is read from its end, so that a start reads only what it shows.
class SavedLines {
public:
    using Envelope = TransferGetMsg::Content;

    /// The size that the page of one record of an envelope was measured at: a later state that a line of its own
    /// brings, so that measuring a page never writes its whole envelope again.
    struct PageSize {
        qsizetype record = 0;
        float width = 0;
        float height = 0;
        bool operator==(const PageSize &) const = default;
    };

    /// One kept envelope: `key` names it across its states, as the bank's id cannot for the customer's own words.
    struct Entry {
        QByteArray key;
        QString msgId;
        QByteArray state;       ///< Its newest whole state as saved: JSON.
        QList<PageSize> sizes;  ///< Measured since that state, in order.
        Envelope envelope;      ///< The state with those sizes.
    };

    /// What one line says, before its envelope is decoded.
    struct Line {
        enum class Kind : char { added = 'n', changed = 'c', measured = 's' };
        Kind kind = Kind::added;
        QByteArray key;
        QString msgId;
        QByteArray envelope;  ///< JSON: the envelope, or for `measured` the page size as [record, width, height].
        static std::optional<Line> parse(QByteArrayView line);
        QByteArray written() const;
    };

    static constexpr char header[] = "kivra-history 1";

    /// No line that the chat writes is longer: a message whose line would be is not kept at all, and is taken as one
    /// that does not decode. A longer line, which an earlier version could write, is left out as it is read, without
    /// being held whole.
    static constexpr qint64 maximumLineSize = 16 * 1024 * 1024;

    /// Reads the lines of an open file, from its end towards its start, as they are asked for.
    explicit SavedLines(std::unique_ptr<QFile> file);
    /// Reads lines held in memory.
    explicit SavedLines(QByteArray lines);
    ~SavedLines();
    Q_DISABLE_COPY_MOVE(SavedLines)

    /// The next `count` entries towards the start, or fewer when the start is reached or when they come to `bytes`
    /// of saved form (always at least one), in the order they were kept. A later state of an entry replaces its
    /// first; one that repeats a bank's id already read is left out, and an entry that does not decode is left out
    /// with one console line.
    QList<Entry> older(qsizetype count, qsizetype bytes = std::numeric_limits<qsizetype>::max());

    /// Reads past the entries towards the start, without decoding them, up to and with the one of that key. Answers
    /// false when the start came first.
    bool passUntil(const QByteArrayView key);

    bool isAtStart() const { return m_unreadEnd == 0 && m_carry.isEmpty() && !m_isSkippingLine && m_lines.isEmpty(); }

    /// What reads the bank's id of every entry among the newest `within` bytes, without decoding them: work for
    /// another thread, which shares nothing with this one.
    std::function<QSet<QString>()> idsReader(qint64 within) const;

    /// Whether a line that could not be read was met, which a compacting leaves out.
    bool hasMetUnreadable() const { return m_hasMetUnreadable; }

    /// Writes the lines of `file` as a compact whole into `into`: the newest state of each entry where it was first
    /// kept, and nothing else, of the newest entries that `keep` bytes hold; the older ones are left out, with one
    /// console line. When `checksEnvelopes`, an entry whose envelope does not decode is left out too. It holds a line
    /// at a time, and what it keeps of each entry is where its line lies. Answers whether all was written.
    static bool compact(std::unique_ptr<QFile> file, QIODevice &into, bool checksEnvelopes, qint64 keep);

    /// The envelope with the page sizes measured since it was saved.
    static void applySizes(Envelope &envelope, const QList<PageSize> &sizes);

private:
    struct Raw {
        QByteArray key;
        QString msgId;
        QByteArray state;
        QList<PageSize> sizes;
        qint64 offset = 0;  ///< Where the line that holds the state lies.
        qint64 length = 0;
    };
    struct Read {
        qint64 offset = 0;
        QByteArray text;
    };
    /// What the lines after an entry's first said of it, met before that first one.
    struct Later {
        std::optional<Raw> state;
        QList<PageSize> sizes;  ///< Newest first.
    };
    std::optional<Raw> nextRaw();
    bool readBack();
    void endLine(qint64 offset, QByteArrayView start);
    QByteArray readAt(qint64 start, qint64 size);

    std::unique_ptr<QFile> m_file;
    QByteArray m_memory;
    qint64 m_unreadEnd = 0;     ///< Before it lie the lines not yet read.
    QList<QByteArray> m_carry;  ///< The end of a line that the reads cut, in pieces from its end towards its start.
    qint64 m_carrySize = 0;
    bool m_isSkippingLine = false;     ///< The line being read is longer than any the chat writes.
    int m_piecesInLine = 0;            ///< Read since the last line ended.
    QList<Read> m_lines;               ///< Read but not yet taken, newest first.
    QHash<QByteArray, Later> m_later;  ///< Of entries not yet reached, by key.
    QSet<QByteArray> m_keysTaken;
    QSet<QString> m_idsTaken;
    qsizetype m_lineNumber = 0;  ///< From the end, for the console.
    bool m_isInUnfinishedTail = true;
    bool m_hasMetUnreadable = false;
    bool m_isQuiet = false;  ///< Says nothing on the console of what it leaves out.
};

/// The envelopes that the chat has shown, in order, and their copy on disk, which a later chat of the same customer
/// shows again.
///
/// The bank forgets what the chat acknowledges, so what is not yet on disk is told apart: a save that fails keeps the
/// envelope in memory, and the next save writes it. More than one chat may keep the same customer's history at once
/// (two windows, or the application started twice): each adds its own lines under the store's lock, and none
/// writes over another's.
class ChatHistory {
public:
    using Envelope = TransferGetMsg::Content;

    /// How many envelopes a start reads and shows: more than a screen holds, so that the customer's first scroll
    /// finds rows already there.
    static constexpr qsizetype firstPage = 40;
    /// What a page of the history decodes at most on the GUI thread, in saved form: fewer envelopes than a page when
    /// they are long, at least one. Forty answers of the longest texts would otherwise hold the window for seconds.
    static constexpr qsizetype pageBytes = 4 * 1024 * 1024;

    /// The most that the history takes on disk, many times what a long conversation needs (a thousand answers of
    /// text come to a few megabytes): a save that leaves it larger has it compacted, on another thread, to its newest
    /// `compactedSize`; the oldest messages are left out.
    static constexpr qint64 largestSavedSize = 64 * 1024 * 1024;
    static constexpr qint64 compactedSize = 48 * 1024 * 1024;

    /// How soon a save that found the history being written by another chat on this home is tried again.
    static constexpr Duration saveRetryDelay = 500ms;

    ChatHistory();
    ~ChatHistory();
    Q_DISABLE_COPY_MOVE(ChatHistory)

    /// Decides whether the saved history belongs to the stored customer and may be shown: the same owner and the
    /// clear flag "NO". Answers the newest envelopes to show again, up to `firstPage`, which become `allContents`;
    /// `older()` reads those before them. Otherwise it forgets the saved history, makes the stored customer its owner
    /// and answers nothing.
    ///
    /// When the credential store cannot say who the owner is, the saved history may be someone else's: it is neither
    /// shown nor touched (unless the clear flag asks for it to go), and this chat is kept in memory only, for this run
    /// of the application: the same customer's next chat in it shows it again. So is a chat whose customer the store
    /// would not take as the new owner, and one whose saved history is there but cannot be read now.
    QList<Envelope> checkHadHistory(qsizetype count = firstPage);

    /// Up to `count` envelopes kept before the first of `allContents`, in order, which join it at its start. Nothing
    /// once the start of the conversation is reached.
    QList<Envelope> older(qsizetype count);
    bool hasOlder() const { return m_saved && !m_saved->isAtStart(); }

    /// Appends it and hands it to the disk, which writes it on another thread: `isWaitingForDisk()` tells whether a
    /// message of the bank's is there yet, and `whenSaved()` hears when it is, with or without an id. A save that
    /// fails keeps it in memory, and the next save writes it. Answers whether it could be kept at all: not when its
    /// saved form is longer than a start reads back, or its id longer than any, and then nothing is kept of it.
    bool append(const Envelope &envelope, bool isTheBanks = false);

    /// Keeps the size that the page of the record of `allContents` whose `identifierKey` that is was measured at, and
    /// saves it: a small line, whatever the size of its envelope. A record of the saved history is found by the
    /// identifier it was given when it was read.
    void keepPageSize(const QString &identifierKey, QSizeF size);

    /// Hands what is not yet on disk to the disk, unless the chat is kept in memory only, where it is kept at once.
    /// The disk writes what it is handed in order; after a write that fails, what follows it comes back with it and
    /// is handed again by the next save. While another chat on this home writes the history, nothing is waited for:
    /// the save is tried again a moment later.
    void saveMessages();

    /// Whether the bank's message of that id is held but not yet on disk; for the empty id, whether one without an
    /// id is.
    bool isWaitingForDisk(const QString &msgId) const
    {
        if (msgId.isEmpty())
            return m_pendingWithoutId + m_writingWithoutId + m_returnedWithoutId > 0;
        return m_pendingIds.contains(msgId) || m_writingIds.contains(msgId) || m_returnedIds.contains(msgId);
    }

    /// Whether a message of the bank's is on its way to the disk now.
    bool isWritingMessagesOfTheBank() const { return !m_writingIds.isEmpty() || m_writingWithoutId > 0; }

    /// `saved` hears, on the GUI thread while `context` lives, the ids of the bank's messages that have just reached
    /// the disk, and how many without an id, each time a write that holds some of them ends: none when it failed.
    void whenSaved(QObject *context, std::function<void(const QSet<QString> &msgIds, int withoutId)> saved);

    /// Waits until what any chat of this process has handed to the disk is on it, or has failed: before the history is
    /// read whole or removed. Only a start, a deletion or the benchmark's setting up waits, and only for a write that
    /// an earlier chat left on its way.
    static void waitForWrites();

    /// The whole saved conversation, or nothing when there is none. An entry that does not decode is left out, with a
    /// line on the console; the others are kept.
    std::optional<QList<Envelope>> getMessages() const;

    /// Forgets the conversation, here and, unless it is kept in memory only, on disk.
    void deleteMessage();

    /// Empties the copy in memory only: the next chat of this customer still finds the saved one.
    void clear();

    /// The envelopes shown: the newest ones, and those before them that `older()` has brought.
    QList<Envelope> allContents() const;

    /// Whether the conversation holds the bank's message of that id, from this chat or from an earlier one.
    bool holds(const QString &msgId);

    /// Writes `envelopes` as the saved history of the store, in the form that a start reads: for setting a
    /// conversation up, as the benchmark does.
    static bool write(SettingsStore &store, const QList<Envelope> &envelopes);

    /// Lets the envelopes of `allContents` before the one that holds that record leave memory, as their rows leave
    /// the screen far behind: `older()` reads them back from where they are saved, as it reads the rest. Answers
    /// whether they left. None leaves while some of what is held is not yet saved, or when the record is not held.
    bool forgetBefore(const QString &identifierKey);

private:
    std::unique_ptr<SavedLines> savedAgain() const;
    QList<SavedLines::Entry> readBackForgotten(qsizetype count);
    /// After `forgetBefore()`, the reader begins again at the end: the first envelope still held, which it passes
    /// over on the way to those that left.
    std::optional<QByteArray> m_readsBackFrom;
    bool m_hasForgotten = false;

    void place(const QByteArray &key, const Envelope &envelope);
    void discard(bool removesSaved);
    /// Says why on the console, as a warning unless told otherwise.
    void keepInMemoryOnly(const QString &why, void (*tell)(const QString &) = console::warn);
    QList<Envelope> showKeptForThisRun(qsizetype count);
    QList<Envelope> restore(std::unique_ptr<SavedLines> saved, qsizetype count);
    std::unique_ptr<SavedLines> migrated();
    void reset();
    void compactNowAndThen();
    struct Written {
        std::optional<QString> failure;
        bool isPassedOver = false;  ///< Not tried: a write before it failed.
    };
    struct Handed {
        QByteArray lines;
        QSet<QString> msgIds;
        int withoutId = 0;  ///< Messages of the bank's without an id.
    };
    void written(quint64 generation, const Handed &handed, const Written &answer);
    static QByteArray unseenLines(const QByteArray &lines, const QSet<QString> &msgIds, QByteArrayView recent);

    bool m_isInMemoryOnly = false;
    QString m_thisRunKey;  ///< Where a chat kept in memory only lies, for its customer alone.
    /// An envelope of `allContents` as it is held: in its saved form, a fraction of the size of the decoded one, for a
    /// conversation of any length.
    struct Kept {
        QByteArray key;
        QByteArray state;
    };
    QList<Kept> m_kept;
    /// The page sizes measured since the state kept of an envelope, for the few envelopes that hold a page.
    QHash<QByteArray, QList<SavedLines::PageSize>> m_measured;
    /// Where each record of `allContents` lies, by the identifier that it was given when it was decoded.
    struct Place {
        QByteArray key;
        qsizetype record = 0;
    };
    QHash<QString, Place> m_places;
    std::unique_ptr<SavedLines> m_saved;  ///< What lies before the first of `allContents`.
    QByteArray m_pending;                 ///< Lines not yet handed to the disk.
    QSet<QString> m_pendingIds;
    int m_pendingWithoutId = 0;  ///< The bank's messages without an id among those lines.
    QSet<QString> m_writingIds;  ///< Of the lines on their way to the disk.
    int m_writingWithoutId = 0;
    int m_writesOnTheWay = 0;
    /// What came back from the disk, in order, until every write on the way has.
    QByteArray m_returned;
    QSet<QString> m_returnedIds;
    int m_returnedWithoutId = 0;
    std::optional<QString> m_failure;  ///< Why the first of them failed.
    /// Whether a write on the way has failed, so that those after it are passed over: the lines stay in order.
    std::shared_ptr<std::atomic<bool>> m_hasWriteFailed = std::make_shared<std::atomic<bool>>(false);
    /// Tells an answer of the disk to what is held now from one to what a reset has since forgotten.
    quint64 m_generation = 0;
    QObject m_writes;  ///< Hears the disk's answers while the history lives.
    QPointer<QObject> m_savedContext;
    std::function<void(const QSet<QString> &, int)> m_whenSaved;
    QSet<QString> m_ids;  ///< The bank's ids that the conversation holds, of those read so far.
    std::shared_future<QSet<QString>> m_savedIds;  ///< Those of the whole saved history, read on another thread.
    bool m_isSaveFailing = false;
    bool m_holdsUnreadable = false;  ///< The file does: the next save leaves it out.
    int m_changesSinceCompacting = 0;
    std::shared_ptr<std::atomic<bool>> m_isCompacting = std::make_shared<std::atomic<bool>>(false);
    Timer m_saveRetry;
};

/// Where the history and its owner are kept.
inline constexpr char historyKey[] = "MessageHistory";
inline constexpr char loginTokenKey[] = "LoginToken";

}  // namespace kivra
