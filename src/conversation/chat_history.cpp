#include "conversation/chat_history.h"

#include "base/background.h"
#include "base/console.h"
#include "content/count_bounds.h"
#include "content/text_bounds.h"
#include "conversation/chat_session.h"
#include "platform/platform.h"
#include "settings/settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <cmath>

#include <future>

namespace kivra {

namespace {

/// How much of the file one read takes, towards its start.
constexpr qint64 readPiece = 64 * 1024;

/// Changes written before the file is compacted again: each costs a line until then.
constexpr int changesBetweenCompacting = 200;

QByteArray newKey()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray withoutHeader(const QByteArray &lines)
{
    const QByteArray header = QByteArray(SavedLines::header) + '\n';
    return lines.startsWith(header) ? lines.sliced(header.size()) : lines;
}

/// The lines of a new file that holds these envelopes, and nothing else.
QByteArray linesOf(const QList<TransferGetMsg::Content> &envelopes)
{
    QByteArray lines = QByteArray(SavedLines::header) + '\n';
    for (const TransferGetMsg::Content &envelope : envelopes) {
        try {
            lines += SavedLines::Line{.key = newKey(),
                                      .msgId = envelope.msgId.value_or(QString()),
                                      .envelope = json::encodeSavedBytes(envelope)}
                         .written();
        } catch (const json::Error &) {
            // What cannot be written cannot be read back either.
        }
    }
    return lines;
}

/// The saved history as the earlier versions wrote it: one JSON list, rewritten whole at each save. It is read once,
/// and moved into lines.
std::optional<QList<TransferGetMsg::Content>> decodeList(const QByteArray &saved)
{
    // One by one, so that a damaged entry, or one that a later version wrote otherwise, costs only itself.
    QList<TransferGetMsg::Content> envelopes;
    const auto keep = [&envelopes](qsizetype index, const std::function<QJsonValue()> &entry) {
        try {
            envelopes.append(json::decode<TransferGetMsg::Content>(boundedMessage(entry())));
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

/// An envelope as it was saved. Throws json::Error.
TransferGetMsg::Content decodeState(const QByteArray &state)
{
    return json::decode<TransferGetMsg::Content>(boundedMessage(json::parse(state)));
}

/// Each whole line of the text, without its end.
void forEachLine(QByteArrayView text, const std::function<void(QByteArrayView line)> &take)
{
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype newline = text.indexOf('\n', start);
        if (newline < 0)
            return;
        take(text.sliced(start, newline - start));
        start = newline + 1;
    }
}

/// Adds the bank's id of each whole line that first keeps an envelope. Only the id is read: the envelope after it is
/// neither copied nor decoded.
void noteAddedIds(QByteArrayView lines, QSet<QString> &ids)
{
    forEachLine(lines, [&ids](QByteArrayView text) {
        if (text.size() < 4 || text[0] != char(SavedLines::Line::Kind::added) || text[1] != ' ')
            return;
        const qsizetype keyEnd = text.indexOf(' ', 2);
        const qsizetype idEnd = keyEnd < 0 ? -1 : text.indexOf(' ', keyEnd + 1);
        // An id longer than any was never one that the chat took: an earlier version may have written it.
        if (idEnd > keyEnd + 1 && idEnd - keyEnd - 1 <= 3 * maximumIdLength) {
            const QByteArrayView id = text.sliced(keyEnd + 1, idEnd - keyEnd - 1);
            ids.insert(id.contains('%') ? QString::fromUtf8(QByteArray::fromPercentEncoding(id.toByteArray()))
                                        : QString::fromUtf8(id));
        }
    });
}

/// Removes the saved conversation now, or, while another chat on this home holds its lock, on the writing thread,
/// before what this chat hands it next: the removal waits for the lock there, and the window does not.
void forgetSaved()
{
    const std::shared_ptr<SettingsStore> store = platform().settings;
    store->removeData(historyKey);
    if (!store->tryRemoveLines(historyKey))
        diskWrites().start([store] { store->removeLines(historyKey); });
}

}  // namespace

std::optional<SavedLines::Line> SavedLines::Line::parse(QByteArrayView line)
{
    // "n <key> <bank's id, percent-encoded> <envelope as JSON>"
    if (line.size() < 4 || line[1] != ' ' ||
        (line[0] != char(Kind::added) && line[0] != char(Kind::changed) && line[0] != char(Kind::measured)))
        return std::nullopt;
    const qsizetype keyEnd = line.indexOf(' ', 2);
    const qsizetype idEnd = keyEnd < 0 ? -1 : line.indexOf(' ', keyEnd + 1);
    if (keyEnd <= 2 || idEnd < 0)
        return std::nullopt;
    return Line{.kind = Kind(line[0]),
                .key = line.sliced(2, keyEnd - 2).toByteArray(),
                .msgId = QString::fromUtf8(
                    QByteArray::fromPercentEncoding(line.sliced(keyEnd + 1, idEnd - keyEnd - 1).toByteArray())),
                .envelope = line.sliced(idEnd + 1).toByteArray()};
}

QByteArray SavedLines::Line::written() const
{
    return char(kind) + (' ' + key) + ' ' + msgId.toUtf8().toPercentEncoding() + ' ' + envelope + '\n';
}

SavedLines::SavedLines(std::unique_ptr<QFile> file) : m_file(std::move(file)), m_unreadEnd(m_file->size()) {}

SavedLines::SavedLines(QByteArray lines) : m_memory(std::move(lines)), m_unreadEnd(m_memory.size()) {}

SavedLines::~SavedLines() = default;

QByteArray SavedLines::readAt(qint64 start, qint64 size)
{
    if (!m_file)
        return m_memory.sliced(start, size);
    if (!m_file->seek(start))
        return {};
    return m_file->read(size);
}

bool SavedLines::readBack()
{
    if (m_unreadEnd == 0) {
        if (m_carry.isEmpty() && !m_isSkippingLine)
            return false;
        endLine(0, {});  // The first line of all.
        return true;
    }
    // A line that goes on over many pieces is read in larger ones, so that its length costs few reads.
    const qint64 pieceSize = readPiece << std::min(m_piecesInLine, 6);
    const qint64 start = std::max<qint64>(0, m_unreadEnd - pieceSize);
    const QByteArray piece = readAt(start, m_unreadEnd - start);
    if (piece.size() != m_unreadEnd - start) {
        console::log("The saved conversation could not be read further back.");
        m_unreadEnd = 0;
        m_carry.clear();
        m_carrySize = 0;
        m_isSkippingLine = false;
        return false;
    }
    m_unreadEnd = start;
    qsizetype end = piece.size();
    if (m_isInUnfinishedTail) {
        // A process ended while it wrote its last line, which was therefore never acknowledged.
        const qsizetype newline = piece.lastIndexOf('\n');
        if (newline < 0) {
            ++m_piecesInLine;
            return true;
        }
        end = newline + 1;
        m_isInUnfinishedTail = false;
    }
    QByteArrayView rest(piece.constData(), end);
    const qsizetype last = rest.lastIndexOf('\n');
    if (last < 0) {
        // The whole piece lies inside one line: it waits for the line's start, unless the line is too long to keep.
        ++m_piecesInLine;
        m_carrySize += rest.size();
        if (!m_isSkippingLine && m_carrySize > maximumLineSize) {
            m_isSkippingLine = true;
            m_carry.clear();
        }
        if (!m_isSkippingLine && !rest.isEmpty())
            m_carry.append(rest.toByteArray());
        return true;
    }
    m_piecesInLine = 0;
    endLine(start + last + 1, rest.sliced(last + 1));
    // The lines that lie whole in this piece, newest first, and the end of one that began before it.
    end = last;
    for (qsizetype newline = end == 0 ? -1 : rest.lastIndexOf('\n', end - 1); newline >= 0;
         newline = end == 0 ? -1 : rest.lastIndexOf('\n', end - 1)) {
        if (end > newline + 1)
            m_lines.append({start + newline + 1, rest.sliced(newline + 1, end - newline - 1).toByteArray()});
        end = newline;
    }
    m_carrySize = end;
    if (end > 0)
        m_carry.append(rest.first(end).toByteArray());
    return true;
}

void SavedLines::endLine(qint64 offset, QByteArrayView start)
{
    // The line whose end the reads before held: it starts here.
    const qint64 size = start.size() + m_carrySize;
    if (m_isSkippingLine || size > maximumLineSize) {
        if (!m_isQuiet)
            console::log(QString("A saved line of %1 MB, longer than any that the chat writes, is left out.")
                             .arg(double(size) / (1024 * 1024), 0, 'f', 1));
        m_hasMetUnreadable = true;
    } else if (size > 0) {
        QByteArray line;
        line.reserve(size);
        line += start;
        for (auto piece = m_carry.crbegin(); piece != m_carry.crend(); ++piece)
            line += *piece;
        m_lines.append({offset, std::move(line)});
    }
    m_carry.clear();
    m_carrySize = 0;
    m_isSkippingLine = false;
}

namespace {

std::optional<SavedLines::PageSize> pageSizeOf(const QByteArray &written)
{
    const std::optional<QJsonValue> value = json::tryParse(written);
    const QJsonArray numbers = value ? value->toArray() : QJsonArray();
    if (numbers.size() != 3 || !std::ranges::all_of(numbers, [](const QJsonValue &each) { return each.isDouble(); }))
        return std::nullopt;
    const double record = numbers[0].toDouble();
    if (record < 0 || record >= double(maximumRowsPerMessage) || record != std::floor(record))
        return std::nullopt;
    return SavedLines::PageSize{
        .record = qsizetype(record), .width = float(numbers[1].toDouble()), .height = float(numbers[2].toDouble())};
}

QByteArray writtenPageSize(const SavedLines::PageSize &size)
{
    return QJsonDocument(QJsonArray{double(size.record), double(size.width), double(size.height)})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

std::optional<SavedLines::Raw> SavedLines::nextRaw()
{
    for (;;) {
        if (m_lines.isEmpty() && !readBack())
            return std::nullopt;
        if (m_lines.isEmpty())
            continue;
        const Read read = m_lines.takeFirst();
        ++m_lineNumber;
        if (read.text == header)
            continue;
        std::optional<Line> line = Line::parse(read.text);
        const std::optional<PageSize> size =
            line && line->kind == Line::Kind::measured ? pageSizeOf(line->envelope) : std::nullopt;
        if (!line || (line->kind == Line::Kind::measured && !size)) {
            m_hasMetUnreadable = true;
            if (!m_isQuiet)
                console::log(
                    QString("Saved line %1 from the end could not be read and is left out.").arg(m_lineNumber));
            continue;
        }
        if (line->kind != Line::Kind::added) {
            if (m_keysTaken.contains(line->key))
                continue;
            // Read from the end: a size counts only when no whole state came after it.
            Later &later = m_later[line->key];
            if (later.state)
                continue;
            if (size)
                later.sizes.append(*size);
            else
                later.state =
                    Raw{.state = std::move(line->envelope), .offset = read.offset, .length = read.text.size()};
            continue;
        }
        // Two chats that both kept the bank's message before either acknowledged it: it shows once.
        if (m_keysTaken.contains(line->key) || (!line->msgId.isEmpty() && m_idsTaken.contains(line->msgId))) {
            m_later.remove(line->key);
            continue;
        }
        m_keysTaken.insert(line->key);
        if (!line->msgId.isEmpty())
            m_idsTaken.insert(line->msgId);
        Later later = m_later.take(line->key);
        Raw raw = later.state
                      ? *std::move(later.state)
                      : Raw{.state = std::move(line->envelope), .offset = read.offset, .length = read.text.size()};
        raw.key = std::move(line->key);
        raw.msgId = std::move(line->msgId);
        raw.sizes = {later.sizes.crbegin(), later.sizes.crend()};
        return raw;
    }
}

void SavedLines::applySizes(Envelope &envelope, const QList<PageSize> &sizes)
{
    for (const PageSize &size : sizes) {
        if (size.record >= envelope.content.size())
            continue;
        DorvelContent &record = envelope.content[size.record];
        record.htmlWidth = size.width;
        record.htmlHeight = size.height;
    }
}

QList<SavedLines::Entry> SavedLines::older(qsizetype count, qsizetype bytes)
{
    QList<Entry> found;
    for (qsizetype read = 0; found.size() < count && read < bytes;) {
        std::optional<Raw> raw = nextRaw();
        if (!raw)
            break;
        read += raw->state.size();
        try {
            Envelope envelope = decodeState(raw->state);
            applySizes(envelope, raw->sizes);
            found.append({.key = std::move(raw->key),
                          .msgId = std::move(raw->msgId),
                          .state = std::move(raw->state),
                          .sizes = std::move(raw->sizes),
                          .envelope = std::move(envelope)});
        } catch (const json::Error &error) {
            m_hasMetUnreadable = true;
            console::log(QString("Saved message %1 from the end could not be read and is left out (%2).")
                             .arg(m_lineNumber)
                             .arg(error.message()));
        }
    }
    std::ranges::reverse(found);
    return found;
}

bool SavedLines::passUntil(const QByteArrayView key)
{
    while (const std::optional<Raw> raw = nextRaw()) {
        if (raw->key == key)
            return true;
    }
    return false;
}

std::function<QSet<QString>()> SavedLines::idsReader(qint64 within) const
{
    if (!m_file)
        return [lines = m_memory] {
            QSet<QString> ids;
            noteAddedIds(lines, ids);
            return ids;
        };
    return [path = m_file->fileName(), within] {
        // Piece by piece, so that a long history costs no more memory while it is read than a piece of it.
        QSet<QString> ids;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - within)))
            return ids;
        QByteArray carry;
        bool isAtLineStart = file.pos() == 0;
        for (;;) {
            const QByteArray read = file.read(readPiece * 16);
            if (read.isEmpty())
                break;
            QByteArray piece = carry + read;
            if (!isAtLineStart) {
                // The older part of a line that began before: its id is beyond what is read.
                const qsizetype newline = piece.indexOf('\n');
                piece.remove(0, newline < 0 ? piece.size() : newline + 1);
                isAtLineStart = newline >= 0;
            }
            const qsizetype end = piece.lastIndexOf('\n') + 1;
            noteAddedIds(QByteArrayView(piece).first(end), ids);
            carry = piece.sliced(end);
            if (carry.size() > maximumLineSize) {
                carry.clear();  // A line too long to be read: its id is not counted.
                isAtLineStart = false;
            }
        }
        return ids;  // A last line without its end was never finished, nor acknowledged.
    };
}

bool SavedLines::compact(std::unique_ptr<QFile> file, QIODevice &into, bool checksEnvelopes, qint64 keep)
{
    SavedLines saved(std::move(file));
    saved.m_isQuiet = true;  // The reader that met a line that cannot be read has said so.
    // Newest first: where the newest state of each entry lies, and the sizes measured since.
    struct Place {
        qint64 offset = 0;
        qint64 length = 0;
        QList<PageSize> sizes;
    };
    QList<Place> places;
    qint64 kept = 0;
    bool isCut = false;
    while (std::optional<Raw> raw = saved.nextRaw()) {
        if (checksEnvelopes && !json::tryDecodeBytes<Envelope>(raw->state))
            continue;
        // An entry written again takes its key and id once more, and its sizes folded into its envelope.
        kept += raw->length + 1;
        if (kept > keep) {
            isCut = true;
            break;
        }
        places.append({raw->offset, raw->length, std::move(raw->sizes)});
    }
    if (isCut)
        console::log(
            QString("The oldest messages of the saved conversation are left out, so that it stays under %1 MB.")
                .arg(keep / (1024 * 1024)));
    if (into.write(QByteArray(header) + '\n') < 0)
        return false;
    for (auto place = places.crbegin(); place != places.crend(); ++place) {
        std::optional<Line> line = Line::parse(saved.readAt(place->offset, place->length));
        if (!line)
            return false;  // The file changed under the lock: nothing is replaced.
        if (!place->sizes.isEmpty()) {
            std::optional<Envelope> envelope = json::tryDecodeBytes<Envelope>(line->envelope);
            if (!envelope)
                continue;
            applySizes(*envelope, place->sizes);
            try {
                line->envelope = json::encodeBytes(*envelope);
            } catch (const json::Error &) {
                continue;
            }
        }
        line->kind = Line::Kind::added;
        if (into.write(line->written()) < 0)
            return false;
    }
    return true;
}

ChatHistory::ChatHistory() = default;

ChatHistory::~ChatHistory() = default;

QList<ChatHistory::Envelope> ChatHistory::checkHadHistory(qsizetype count)
{
    reset();
    waitForWrites();  // What an earlier chat handed to the disk is read with the rest.
    const SDKObjects settings;
    SettingsStore &store = *platform().settings;
    const CredentialLookup owner = platform().credentials->lookUp(loginTokenKey);
    if (std::holds_alternative<Unreachable>(owner)) {
        // A store that cannot be reached is not one without an owner: the next start may find the keyring again.
        if (settings.clearFlag != "NO")
            forgetSaved();
        // The keyring's own absence has been told already, by the credential store.
        keepInMemoryOnly("The keyring cannot say whose conversation is saved", console::log);
        return showKeptForThisRun(count);
    }
    std::unique_ptr<QFile> lines = store.openLines(historyKey);
    if (settings.clearFlag == "NO" &&
        ((!store.data(historyKey) && store.holdsData(historyKey)) || (!lines && store.holdsLines(historyKey)))) {
        // There, but not to be read now (no access, no descriptors left): it is not an empty history.
        keepInMemoryOnly("The saved conversation cannot be read now");
        return showKeptForThisRun(count);
    }
    m_isInMemoryOnly = false;
    if (owner == CredentialLookup(ownerDigest(settings.loginToken)) && settings.clearFlag == "NO") {
        std::unique_ptr<SavedLines> saved = store.holdsData(historyKey) ? migrated()
                                            : lines                     ? std::make_unique<SavedLines>(std::move(lines))
                                                                        : nullptr;
        // Without a file there is nothing to forget, and another start on this home may be writing its first line.
        if (!saved) {
            discard(false);
            return {};
        }
        if (QList<Envelope> shown = restore(std::move(saved), count); !shown.isEmpty())
            return shown;
    }
    discard(true);
    return {};
}

QList<ChatHistory::Envelope> ChatHistory::restore(std::unique_ptr<SavedLines> saved, qsizetype count)
{
    m_saved = std::move(saved);
    QList<Envelope> shown = older(count);
    // A history that an earlier version let grow is brought under its bound without waiting for a save.
    if (!m_isInMemoryOnly && platform().settings->linesSize(historyKey) > largestSavedSize)
        compactNowAndThen();
    if (hasOlder()) {
        // Every id of the saved history, which the first poll that brings a message asks after: on another thread,
        // as a long history would hold the screen still for a moment. Only those that a compacting keeps: an older
        // message was acknowledged long ago, and the bank never offers it again.
        auto promise = std::make_shared<std::promise<QSet<QString>>>();
        m_savedIds = promise->get_future().share();
        backgroundThreads().start([read = m_saved->idsReader(largestSavedSize), promise] {
            try {
                promise->set_value(read());
            } catch (...) {
                promise->set_value({});  // Out of memory: the ids read so far are the ones that count.
            }
        });
    }
    return shown;
}

std::unique_ptr<SavedLines> ChatHistory::migrated()
{
    SettingsStore &store = *platform().settings;
    const QByteArray moved =
        linesOf(decodeList(store.data(historyKey).value_or(QByteArray())).value_or(QList<Envelope>()));
    std::optional<QByteArray> result;
    // Lines that a newer start added meanwhile follow the old history; a start that moved it first leaves nothing.
    store.rewriteLines(
        historyKey,
        [&](const std::optional<QByteArray> &current) -> std::optional<QByteArray> {
            if (!store.holdsData(historyKey))
                return std::nullopt;
            result = moved + (current ? withoutHeader(*current) : QByteArray());
            return result;
        },
        [&] { store.removeData(historyKey); });
    if (!store.holdsData(historyKey)) {
        std::unique_ptr<QFile> lines = store.openLines(historyKey);
        return lines ? std::make_unique<SavedLines>(std::move(lines)) : nullptr;
    }
    // The disk would not take the new form: the old one is shown from memory and stays until a start can move it.
    return std::make_unique<SavedLines>(result.value_or(moved));
}

QList<ChatHistory::Envelope> ChatHistory::older(qsizetype count)
{
    if (!m_saved)
        return {};
    const QList<SavedLines::Entry> entries =
        m_hasForgotten ? readBackForgotten(count) : m_saved->older(count, pageBytes);
    m_holdsUnreadable = m_holdsUnreadable || m_saved->hasMetUnreadable();
    QList<Envelope> envelopes;
    envelopes.reserve(entries.size());
    // Towards the start, one at a time: the list grows at its front without moving what it holds.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (!entry->msgId.isEmpty() && entry->msgId.size() <= maximumIdLength)
            m_ids.insert(entry->msgId);
        m_kept.prepend({entry->key, entry->state});
        if (!entry->sizes.isEmpty())
            m_measured.insert(entry->key, entry->sizes);
        place(entry->key, entry->envelope);
    }
    for (const SavedLines::Entry &entry : entries)
        envelopes.append(entry.envelope);
    return envelopes;
}

void ChatHistory::place(const QByteArray &key, const Envelope &envelope)
{
    for (qsizetype record = 0; record < envelope.content.size(); ++record)
        m_places.insert(envelope.content[record].identifierKey.value, {key, record});
}

QList<ChatHistory::Envelope> ChatHistory::allContents() const
{
    QList<Envelope> envelopes;
    envelopes.reserve(m_kept.size());
    for (const Kept &kept : m_kept) {
        try {
            envelopes.append(decodeState(kept.state));
            if (const auto sizes = m_measured.constFind(kept.key); sizes != m_measured.cend())
                SavedLines::applySizes(envelopes.last(), *sizes);
        } catch (const json::Error &) {
            // It was read once, so this does not happen.
        }
    }
    return envelopes;
}

bool ChatHistory::append(const Envelope &envelope, bool isTheBanks)
{
    QByteArray encoded;
    try {
        encoded = json::encodeSavedBytes(envelope);
    } catch (const json::Error &) {
        return false;  // It cannot be kept; what was saved stays as it was.
    }
    const QString msgId = envelope.msgId.value_or(QString());
    if (msgId.size() > maximumIdLength)
        return false;
    const QByteArray key = newKey();
    QByteArray line = SavedLines::Line{.key = key, .msgId = msgId, .envelope = encoded}.written();
    if (line.size() > SavedLines::maximumLineSize)
        return false;  // The next start would leave it out: it is not kept, so that it is never shown once only.
    m_kept.append({key, encoded});
    place(key, envelope);
    if (!msgId.isEmpty()) {
        m_ids.insert(msgId);
        m_pendingIds.insert(msgId);
    } else if (isTheBanks) {
        ++m_pendingWithoutId;
    }
    m_pending += line;
    saveMessages();
    return true;
}

void ChatHistory::keepPageSize(const QString &identifierKey, QSizeF size)
{
    const auto place = m_places.constFind(identifierKey);
    if (place == m_places.cend())
        return;
    // The newest envelopes are the ones a change most often meets.
    const auto kept =
        std::find_if(m_kept.rbegin(), m_kept.rend(), [&](const Kept &each) { return each.key == place->key; });
    if (kept == m_kept.rend())
        return;
    const SavedLines::PageSize measured{
        .record = place->record, .width = float(size.width()), .height = float(size.height())};
    QList<SavedLines::PageSize> &sizes = m_measured[kept->key];
    if (!sizes.isEmpty() && sizes.last() == measured)
        return;
    sizes.append(measured);
    m_pending += SavedLines::Line{.kind = SavedLines::Line::Kind::measured,
                                  .key = kept->key,
                                  .envelope = writtenPageSize(measured)}
                     .written();
    ++m_changesSinceCompacting;
    saveMessages();
}

void ChatHistory::saveMessages()
{
    if (m_pending.isEmpty())
        return;
    if (m_isInMemoryOnly) {
        SettingsStore &store = *platform().settings;
        store.keepForThisRun(m_thisRunKey, store.keptForThisRun(m_thisRunKey).value_or(QByteArray()) + m_pending);
        m_pending.clear();
        m_pendingIds.clear();
        m_pendingWithoutId = 0;
        return;
    }
    if (*m_hasWriteFailed)
        return;  // What it holds follows what comes back.
    Handed handed{.lines = std::exchange(m_pending, {}),
                  .msgIds = std::exchange(m_pendingIds, {}),
                  .withoutId = std::exchange(m_pendingWithoutId, 0)};
    m_writingIds.unite(handed.msgIds);
    m_writingWithoutId += handed.withoutId;
    ++m_writesOnTheWay;
    auto write = [store = platform().settings, hasFailed = m_hasWriteFailed, lines = handed.lines,
                  msgIds = handed.msgIds] {
        if (*hasFailed)
            return Written{.isPassedOver = true};
        const SettingsStore::Unseen unseen = msgIds.isEmpty() ? SettingsStore::Unseen() : [&](QByteArrayView recent) {
            return unseenLines(lines, msgIds, recent);
        };
        Written answer{.failure = store->appendLines(historyKey, lines, unseen)};
        if (answer.failure)
            *hasFailed = true;
        return answer;
    };
    runInBackground(
        &m_writes, std::move(write),
        [this, generation = m_generation, handed = std::move(handed)](const Written &answer) {
            written(generation, handed, answer);
        },
        &diskWrites());
}

void ChatHistory::written(quint64 generation, const Handed &handed, const Written &answer)
{
    if (generation != m_generation)
        return;  // What it was written for has been forgotten since.
    --m_writesOnTheWay;
    m_writingIds.subtract(handed.msgIds);
    m_writingWithoutId -= handed.withoutId;
    if (answer.failure || answer.isPassedOver) {
        m_returned += handed.lines;
        m_returnedIds.unite(handed.msgIds);
        m_returnedWithoutId += handed.withoutId;
        if (answer.failure && !m_failure)
            m_failure = answer.failure;
    } else {
        m_isSaveFailing = false;
        m_saveRetry.stop();
        compactNowAndThen();
    }
    if ((!handed.msgIds.isEmpty() || handed.withoutId > 0) && m_savedContext && m_whenSaved) {
        const bool isSaved = !answer.failure && !answer.isPassedOver;
        m_whenSaved(isSaved ? handed.msgIds : QSet<QString>(), isSaved ? handed.withoutId : 0);
    }
    if (m_writesOnTheWay > 0 || !*m_hasWriteFailed)
        return;
    // All that followed the failure is back: it is written again in its order, before what came since.
    m_pending.prepend(std::exchange(m_returned, {}));
    m_pendingIds.unite(std::exchange(m_returnedIds, {}));
    m_pendingWithoutId += std::exchange(m_returnedWithoutId, 0);
    *m_hasWriteFailed = false;
    const QString failure = std::exchange(m_failure, std::nullopt).value_or(QString());
    // Another chat on this home holds the history for a moment: it is not waited for.
    if (failure == SettingsStore::heldElsewhere)
        m_saveRetry.start(saveRetryDelay, [this] { saveMessages(); });
    if (!std::exchange(m_isSaveFailing, true)) {
        // A disk that refuses is the host's to know of; a lock held for a moment is only a delay.
        const QString line = QString("The conversation could not be saved (%1): what it holds since is shown, and "
                                     "acknowledged to the bank once it is on disk.")
                                 .arg(failure);
        failure == SettingsStore::heldElsewhere ? console::log(line) : console::warn(line);
    }
}

void ChatHistory::whenSaved(QObject *context, std::function<void(const QSet<QString> &, int)> saved)
{
    m_savedContext = context;
    m_whenSaved = std::move(saved);
}

void ChatHistory::waitForWrites()
{
    diskWrites().waitForDone();
}

QByteArray ChatHistory::unseenLines(const QByteArray &lines, const QSet<QString> &msgIds, QByteArrayView recent)
{
    const auto addedId = [](QByteArrayView line) {
        const std::optional<SavedLines::Line> read = SavedLines::Line::parse(line);
        return read && read->kind == SavedLines::Line::Kind::added ? read->msgId : QString();
    };
    // Another chat on this home that polled the same message before either acknowledged it has just kept it.
    QSet<QString> kept;
    forEachLine(recent, [&](QByteArrayView line) {
        if (const QString msgId = addedId(line); msgIds.contains(msgId))
            kept.insert(msgId);
    });
    if (kept.isEmpty())
        return lines;
    QByteArray unseen;
    forEachLine(lines, [&](QByteArrayView line) {
        if (!kept.contains(addedId(line)))
            unseen += line.toByteArray() + '\n';
    });
    return unseen;
}

void ChatHistory::compactNowAndThen()
{
    if (m_isInMemoryOnly || *m_isCompacting)
        return;
    const std::shared_ptr<SettingsStore> store = platform().settings;
    if (m_changesSinceCompacting < changesBetweenCompacting && !m_holdsUnreadable &&
        store->linesSize(historyKey) <= largestSavedSize)
        return;
    // Lines that cannot be read are rare, and only then is every envelope decoded to find them.
    const bool checksEnvelopes = std::exchange(m_holdsUnreadable, false);
    m_changesSinceCompacting = 0;
    *m_isCompacting = true;
    // On another thread, a line at a time: the file may be of any size. Its lock is not waited for: a chat that
    // holds it now is writing, and a later save compacts.
    backgroundThreads().start([store, checksEnvelopes, isCompacting = m_isCompacting] {
        try {
            store->compactLines(historyKey, [&](std::unique_ptr<QFile> current, QIODevice &replacement) {
                return SavedLines::compact(std::move(current), replacement, checksEnvelopes, compactedSize);
            });
        } catch (...) {
            // Out of memory: the history stays as it was.
        }
        *isCompacting = false;
    });
}

std::optional<QList<ChatHistory::Envelope>> ChatHistory::getMessages() const
{
    waitForWrites();
    SettingsStore &store = *platform().settings;
    QByteArray lines;
    if (const std::optional<QByteArray> old = store.data(historyKey))
        lines = linesOf(decodeList(*old).value_or(QList<Envelope>()));
    if (const std::unique_ptr<QFile> file = store.openLines(historyKey))
        lines += withoutHeader(file->readAll());
    if (lines.isEmpty())
        return std::nullopt;
    QList<Envelope> envelopes;
    for (const SavedLines::Entry &entry : SavedLines(lines).older(std::numeric_limits<qsizetype>::max()))
        envelopes.append(entry.envelope);
    return envelopes;
}

bool ChatHistory::write(SettingsStore &store, const QList<Envelope> &envelopes)
{
    waitForWrites();
    const QByteArray lines = linesOf(envelopes);
    return store.rewriteLines(
        historyKey, [&](const std::optional<QByteArray> &) { return std::optional(lines); },
        [&] { store.removeData(historyKey); });
}

bool ChatHistory::holds(const QString &msgId)
{
    if (m_ids.contains(msgId))
        return true;
    // Waits only when the first poll comes before the saved ids are read.
    return m_savedIds.valid() && m_savedIds.get().contains(msgId);
}

void ChatHistory::clear()
{
    reset();
}

void ChatHistory::reset()
{
    m_kept.clear();
    m_measured.clear();
    m_places.clear();
    m_saved.reset();
    m_readsBackFrom.reset();
    m_hasForgotten = false;
    m_pending.clear();
    m_pendingIds.clear();
    m_pendingWithoutId = 0;
    m_writingIds.clear();
    m_writingWithoutId = 0;
    m_writesOnTheWay = 0;
    m_returned.clear();
    m_returnedIds.clear();
    m_returnedWithoutId = 0;
    m_failure.reset();
    // The writes on their way go on, in their order; a failure among them no longer holds this chat's.
    m_hasWriteFailed = std::make_shared<std::atomic<bool>>(false);
    ++m_generation;
    m_saveRetry.stop();
    m_ids.clear();
    m_savedIds = {};
}

void ChatHistory::deleteMessage()
{
    reset();
    if (m_isInMemoryOnly) {
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
    } else {
        waitForWrites();  // A line on its way would otherwise come after the removal.
        platform().settings->removeLines(historyKey);
        platform().settings->removeData(historyKey);
    }
}

void ChatHistory::keepInMemoryOnly(const QString &why, void (*tell)(const QString &))
{
    m_thisRunKey = QString(historyKey) + '/' + ownerDigest(SDKObjects().loginToken);
    if (!std::exchange(m_isInMemoryOnly, true))
        tell(why + ": this one is kept in memory only.");
}

QList<ChatHistory::Envelope> ChatHistory::showKeptForThisRun(qsizetype count)
{
    const std::optional<QByteArray> kept = platform().settings->keptForThisRun(m_thisRunKey);
    if (SDKObjects().clearFlag != "NO" || !kept) {
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
        return {};
    }
    return restore(std::make_unique<SavedLines>(*kept), count);
}

void ChatHistory::discard(bool removesSaved)
{
    const bool isOwner = platform().credentials->setValue(loginTokenKey, ownerDigest(SDKObjects().loginToken));
    if (removesSaved)
        forgetSaved();
    // The keyring may still name the customer before: what this one says must not be saved under that name.
    if (!isOwner) {
        keepInMemoryOnly("The keyring will not take this customer as the owner of the conversation");
        platform().settings->keepForThisRun(m_thisRunKey, std::nullopt);
    }
}

bool ChatHistory::forgetBefore(const QString &identifierKey)
{
    const auto place = m_places.constFind(identifierKey);
    if (place == m_places.cend() || !m_pending.isEmpty() || m_writesOnTheWay > 0 || !m_returned.isEmpty())
        return false;
    const qsizetype count =
        std::distance(m_kept.cbegin(), std::ranges::find(std::as_const(m_kept), place->key, &Kept::key));
    if (count == 0 || count == m_kept.size())
        return false;
    std::unique_ptr<SavedLines> saved = savedAgain();
    if (!saved)
        return false;
    QSet<QByteArray> leaving;
    for (const Kept &kept : std::span(m_kept.constData(), count))
        leaving.insert(kept.key);
    m_places.removeIf([&](const auto &each) { return leaving.contains(each.value().key); });
    m_measured.removeIf([&](const auto &each) { return leaving.contains(each.key()); });
    m_kept.remove(0, count);
    m_saved = std::move(saved);
    m_readsBackFrom = m_kept.first().key;
    m_hasForgotten = true;
    return true;
}

std::unique_ptr<SavedLines> ChatHistory::savedAgain() const
{
    SettingsStore &store = *platform().settings;
    if (m_isInMemoryOnly) {
        const std::optional<QByteArray> kept = store.keptForThisRun(m_thisRunKey);
        return kept ? std::make_unique<SavedLines>(*kept) : nullptr;
    }
    if (store.holdsData(historyKey))
        return nullptr;  // Still in the form of an earlier version, which is shown from memory.
    std::unique_ptr<QFile> lines = store.openLines(historyKey);
    return lines ? std::make_unique<SavedLines>(std::move(lines)) : nullptr;
}

QList<SavedLines::Entry> ChatHistory::readBackForgotten(qsizetype count)
{
    // The envelopes that are still held are passed over as lines, not decoded again.
    if (const std::optional<QByteArray> first = std::exchange(m_readsBackFrom, std::nullopt);
        first && !m_saved->passUntil(*first))
        return {};  // Another chat forgot the conversation meanwhile.
    return m_saved->older(count, pageBytes);
}

}  // namespace kivra
