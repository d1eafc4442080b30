#include "platform/settings_store.h"

#include "base/console.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace kivra {

namespace {
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString lastSystemError()
{
    return QString::fromStdString(std::generic_category().message(errno));
}

/// A key's lock while it lives: an advisory lock on a file of its own beside the lines, so that a rewrite, which puts
/// a new file in their place, never leaves a writer locking a file that is gone. The system drops it when its process
/// ends, killed or not.
class LinesLock {
public:
    enum class Wait : bool { no, yes };

    /// Without `Wait::yes`, a lock that another holds is not waited for: it fails at once with `heldElsewhere`.
    explicit LinesLock(const QString &path, Wait wait)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_descriptor < 0) {
            m_failure = lastSystemError();
            return;
        }
        while (::flock(m_descriptor, wait == Wait::yes ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                m_failure = QString(SettingsStore::heldElsewhere);
                return;
            }
            if (errno != EINTR) {
                m_failure = lastSystemError();
                return;
            }
        }
    }
    ~LinesLock()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Q_DISABLE_COPY_MOVE(LinesLock)

    /// Why the lock is not held, or nothing when it is.
    const std::optional<QString> &failure() const { return m_failure; }

private:
    int m_descriptor;
    std::optional<QString> m_failure;
};

/// Makes a file the owner's only if anyone else may read, write or run it; leaves it untouched otherwise.
void closeToOthers(const QString &path)
{
    constexpr QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (QFile::permissions(path) & others)
        QFile::setPermissions(path, ownerOnly);
}

/// Writes all of `bytes` at the end of the open file, or answers why not.
std::optional<QString> writeAll(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return lastSystemError();
        bytes = bytes.sliced(written);
    }
    return std::nullopt;
}
}  // namespace

SettingsStore::SettingsStore(QString directory) : m_directory(std::move(directory)) {}

std::optional<QString> SettingsStore::text(const QString &key)
{
    const auto found = texts().constFind(key);
    return found == texts().cend() ? std::nullopt : std::optional(*found);
}

void SettingsStore::setTexts(const QHash<QString, std::optional<QString>> &texts)
{
    m_texts.reset();  // Another process may have written since.
    const auto isUnchanged = [this](const auto &entry) { return entry.second == text(entry.first); };
    if (std::ranges::all_of(texts.asKeyValueRange(), isUnchanged)) {
        // Nothing to write, and nothing to wait for: a start that hands over what the last one stored touches no
        // file, unless it lets others in.
        closeToOthers(textsPath());
        return;
    }
    const bool hasDirectory = prepareDirectory();
    QHash<QString, QString> &served = this->texts();
    QSettings file(textsPath(), QSettings::IniFormat);
    for (auto entry = texts.begin(); entry != texts.end(); ++entry) {
        if (entry.value() == text(entry.key()))
            continue;
        if (entry.value()) {
            served.insert(entry.key(), *entry.value());
            file.setValue(entry.key(), *entry.value());
        } else {
            served.remove(entry.key());
            file.remove(entry.key());
        }
    }
    file.sync();
    closeToOthers(textsPath());
    if (!hasDirectory || file.status() != QSettings::NoError)
        console::warn("The settings could not be saved; they last until the application quits.");
}

std::optional<QByteArray> SettingsStore::data(const QString &key)
{
    QFile file(dataPath(key));
    return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
}

bool SettingsStore::holdsData(const QString &key)
{
    return QFileInfo::exists(dataPath(key));
}

bool SettingsStore::setData(const QString &key, const QByteArray &data)
{
    QSaveFile file(dataPath(key));
    // Unbuffered, because commit() does not notice a failure of its own last flush.
    const bool saved = prepareDirectory() && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       file.setPermissions(ownerOnly) && file.write(data) == data.size() && file.commit();
    if (!saved)
        console::warn(QString("%1 could not be saved.").arg(key));
    return saved;
}

void SettingsStore::removeData(const QString &key)
{
    QFile::remove(dataPath(key));
}

std::optional<QString> SettingsStore::appendLines(const QString &key, const QByteArray &lines, const Unseen &unseen)
{
    if (!prepareDirectory())
        return QString("its folder cannot be made");
    const LinesLock lock(linesPath(key) + ".lock", LinesLock::Wait::no);
    if (lock.failure())
        return lock.failure();
    const int descriptor =
        ::open(QFile::encodeName(linesPath(key)).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return lastSystemError();
    std::optional<QString> failure;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        failure = lastSystemError();
    QByteArray recent(std::min<qint64>(status.st_size, unseen ? recentSize : 1), '\0');
    if (!failure && !recent.isEmpty() &&
        ::pread(descriptor, recent.data(), size_t(recent.size()), status.st_size - recent.size()) != recent.size())
        failure = lastSystemError();
    QByteArray written;
    // A line that a process killed while writing left unfinished is ended, so that it costs only itself.
    if (!recent.isEmpty() && !recent.endsWith('\n'))
        written += '\n';
    written += unseen ? unseen(recent) : lines;
    if (!failure)
        failure = writeAll(descriptor, written);
    if (!failure && ::fdatasync(descriptor) != 0)
        failure = lastSystemError();
    if (failure && ::ftruncate(descriptor, status.st_size) != 0) {
        // What was written in part is an unfinished line, which the next append ends and a reader leaves out.
    }
    ::close(descriptor);
    return failure;
}

bool SettingsStore::rewriteLines(const QString &key, const Rewrite &rewrite, const std::function<void()> &afterwards)
{
    if (!prepareDirectory())
        return false;
    const LinesLock lock(linesPath(key) + ".lock", LinesLock::Wait::yes);
    if (lock.failure())
        return false;
    std::optional<QByteArray> current;
    if (QFile file(linesPath(key)); file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;  // Lines that cannot be read now are not lines that are not there.
        current = file.readAll();
    }
    const std::optional<QByteArray> next = rewrite(current);
    if (!next)
        return false;
    QSaveFile file(linesPath(key));
    const bool isWritten = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.setPermissions(ownerOnly) &&
                           file.write(*next) == next->size() && file.commit();
    if (isWritten && afterwards)
        afterwards();
    return isWritten;
}

std::unique_ptr<QFile> SettingsStore::openLines(const QString &key)
{
    auto file = std::make_unique<QFile>(linesPath(key));
    return file->open(QIODevice::ReadOnly) ? std::move(file) : nullptr;
}

bool SettingsStore::holdsLines(const QString &key)
{
    return QFileInfo::exists(linesPath(key));
}

bool SettingsStore::compactLines(const QString &key, const Compact &compact)
{
    const LinesLock lock(linesPath(key) + ".lock", LinesLock::Wait::no);
    if (lock.failure())
        return false;
    auto current = std::make_unique<QFile>(linesPath(key));
    if (!current->open(QIODevice::ReadOnly))
        return false;
    QSaveFile replacement(linesPath(key));
    // Buffered: the lines are written a few at a time. A failed write makes the commit fail, and the flush before it
    // is checked here.
    return replacement.open(QIODevice::WriteOnly) && replacement.setPermissions(ownerOnly) &&
           compact(std::move(current), replacement) && replacement.flush() && replacement.commit();
}

qint64 SettingsStore::linesSize(const QString &key)
{
    return QFileInfo(linesPath(key)).size();
}

void SettingsStore::removeLines(const QString &key)
{
    const LinesLock lock(linesPath(key) + ".lock", LinesLock::Wait::yes);
    QFile::remove(linesPath(key));
}

bool SettingsStore::tryRemoveLines(const QString &key)
{
    const LinesLock lock(linesPath(key) + ".lock", LinesLock::Wait::no);
    if (lock.failure() == QString(heldElsewhere))
        return false;
    QFile::remove(linesPath(key));
    return true;
}

void SettingsStore::keepForThisRun(const QString &key, const std::optional<QByteArray> &data)
{
    if (data)
        m_thisRun.insert(key, *data);
    else
        m_thisRun.remove(key);
}

std::optional<QByteArray> SettingsStore::keptForThisRun(const QString &key) const
{
    const auto found = m_thisRun.constFind(key);
    return found == m_thisRun.cend() ? std::nullopt : std::optional(*found);
}

QString SettingsStore::directory()
{
    // Not before the first use: the location depends on the application's name.
    if (m_directory.isEmpty())
        m_directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/KivraChatBotSDK";
    return m_directory;
}

QHash<QString, QString> &SettingsStore::texts()
{
    if (!m_texts) {
        m_texts.emplace();
        const QSettings file(textsPath(), QSettings::IniFormat);
        for (const QString &key : file.allKeys())
            m_texts->insert(key, file.value(key).toString());
    }
    return *m_texts;
}

QString SettingsStore::textsPath()
{
    return directory() + "/settings.ini";
}

QString SettingsStore::dataPath(const QString &key)
{
    return directory() + '/' + QString::fromLatin1(key.toUtf8().toPercentEncoding()) + ".data";
}

QString SettingsStore::linesPath(const QString &key)
{
    return directory() + '/' + QString::fromLatin1(key.toUtf8().toPercentEncoding()) + ".lines";
}

bool SettingsStore::prepareDirectory()
{
    return QDir(directory()).exists() ||
           (QDir().mkpath(directory()) && QFile::setPermissions(directory(), ownerOnly | QFile::ExeOwner));
}

}  // namespace kivra
