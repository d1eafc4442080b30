#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kivra {

/// The per-user settings store. Texts share one INI file and each binary value has a file of its own; all are
/// owner-only and replaced atomically.
class SettingsStore {
public:
    /// Without a folder it uses one of its own in the host application's data location.
    explicit SettingsStore(QString directory = {});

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

    /// A value for this run of the application only: it is never written, and what is on disk stays as it was.
    void keepForThisRun(const QString &key, const std::optional<QByteArray> &data);
    std::optional<QByteArray> keptForThisRun(const QString &key) const;

private:
    QHash<QString, QString> &texts();
    QString textsPath();
    QString dataPath(const QString &key);
    bool prepareDirectory();

    QString m_directory;
    std::optional<QHash<QString, QString>> m_texts;  ///< Read once: every request looks at them.
    QHash<QString, QByteArray> m_thisRun;
};

}  // namespace kivra
