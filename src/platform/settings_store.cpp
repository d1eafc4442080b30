#include "platform/settings_store.h"

#include "base/console.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace kivra {

namespace {
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
}

SettingsStore::SettingsStore(QString directory) : m_directory(std::move(directory)) {}

std::optional<QString> SettingsStore::text(const QString &key)
{
    const auto found = texts().constFind(key);
    return found == texts().cend() ? std::nullopt : std::optional(*found);
}

void SettingsStore::setTexts(const QHash<QString, std::optional<QString>> &texts)
{
    m_texts.reset();  // Another process may have written since.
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
    QFile::setPermissions(textsPath(), ownerOnly);
    if (!hasDirectory || file.status() != QSettings::NoError)
        console::log("The settings could not be saved; they last until the application quits.");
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
        console::log(QString("%1 could not be saved.").arg(key));
    return saved;
}

void SettingsStore::removeData(const QString &key)
{
    QFile::remove(dataPath(key));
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

bool SettingsStore::prepareDirectory()
{
    return QDir(directory()).exists() ||
           (QDir().mkpath(directory()) && QFile::setPermissions(directory(), ownerOnly | QFile::ExeOwner));
}

}  // namespace kivra
