#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace kivra {

/// The per-user settings store. Texts share one INI file and each binary value has a file of its own; all are
/// owner-only and replaced atomically.
class SettingsStore {
public:
    /// Without a folder it uses one of its own in the host application's data location.
    explicit SettingsStore(QString directory = {});
    virtual ~SettingsStore() = default;
    Q_DISABLE_COPY_MOVE(SettingsStore)

    std::optional<QString> text(const QString &key);

    /// Stores the texts in one write; an absent one removes its key. They are served even if the disk refuses them.
    void setTexts(const QHash<QString, std::optional<QString>> &texts);

    std::optional<QByteArray> data(const QString &key);

    /// Whether a binary value is on disk, whether or not it can be read now.
    bool holdsData(const QString &key);

    /// When this returns true the value is on disk. When it returns false the earlier value is intact.
    bool setData(const QString &key, const QByteArray &data);
    void removeData(const QString &key);

    QString directory();

    /// Lines of records that grow at their end, which more than one process may change at once: every change holds
    /// the key's lock, which ends with its process however it ends. Answers why the lines could not be added, or
    /// nothing once all of them are on disk; when it fails, what was there stays as it was. It never waits for the
    /// lock: while another holds it, it answers `heldElsewhere` at once, and the caller tries again later.
    ///
    /// With `unseen`, what is added is what it answers when it is given the last lines there (up to `recentSize`):
    /// another process may have added the same record a moment before.
    using Unseen = std::function<QByteArray(QByteArrayView recent)>;
    static constexpr qint64 recentSize = 64 * 1024;
    static constexpr char heldElsewhere[] = "another chat on this home is writing it";
    virtual std::optional<QString> appendLines(const QString &key, const QByteArray &lines, const Unseen &unseen = {});

    /// Under the key's lock, taken at once or not at all, `compact` reads what is there through `current` and writes
    /// what is to be there in its place to `replacement`, answering whether it is to replace the old; the new lines
    /// replace the old at once. For work on another thread: it touches nothing of the store but its files. Answers
    /// whether the new lines are on disk.
    using Compact = std::function<bool(std::unique_ptr<QFile> current, QIODevice &replacement)>;
    virtual bool compactLines(const QString &key, const Compact &compact);

    /// How many bytes the lines take on disk: 0 when there are none.
    qint64 linesSize(const QString &key);

    /// Under the key's lock, waited for, `rewrite` is given what is there (nothing when there is none) and answers what
    /// is to be there in its place, or nothing to leave it; the new lines replace the old at once, and `afterwards`
    /// runs, still under the lock. Answers whether the new lines are on disk.
    using Rewrite = std::function<std::optional<QByteArray>(const std::optional<QByteArray> &lines)>;
    virtual bool rewriteLines(const QString &key, const Rewrite &rewrite, const std::function<void()> &afterwards = {});

    /// For reading, from the end or in pieces: what the file held when it was opened stays readable through it
    /// however the lines are rewritten since. Nothing when there are none or they cannot be read.
    std::unique_ptr<QFile> openLines(const QString &key);

    /// Whether lines are on disk, whether or not they can be read now.
    bool holdsLines(const QString &key);
    /// Under the key's lock, waited for.
    void removeLines(const QString &key);
    /// Under the key's lock, taken at once or not at all: while another holds it, answers false and leaves the lines.
    bool tryRemoveLines(const QString &key);

    /// A value for this run of the application only: it is never written, and what is on disk stays as it was.
    void keepForThisRun(const QString &key, const std::optional<QByteArray> &data);
    std::optional<QByteArray> keptForThisRun(const QString &key) const;

private:
    QHash<QString, QString> &texts();
    QString textsPath();
    QString dataPath(const QString &key);
    QString linesPath(const QString &key);
    bool prepareDirectory();

    QString m_directory;
    std::optional<QHash<QString, QString>> m_texts;  ///< Read once: every request looks at them.
    QHash<QString, QByteArray> m_thisRun;
};

}  // namespace kivra
