#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace kivra {

/// Holds secrets by account name. On its own it keeps them in memory only.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// Asks the lasting store once for each account, and serves it from memory after that.
    std::optional<QString> value(const QString &account);

    /// An absent secret deletes the item.
    void setValue(const QString &account, const std::optional<QString> &secret);

private:
    virtual std::optional<QString> load(const QString & /*account*/) { return std::nullopt; }
    virtual void save(const QString & /*account*/, const std::optional<QString> & /*secret*/) {}

    QHash<QString, std::optional<QString>> m_known;
};

/// Keeps secrets in the desktop's keyring. Where there is none they stay in memory, never in a plain file.
class KeyringCredentialStore final : public CredentialStore {
public:
    explicit KeyringCredentialStore(QString service);

private:
    std::optional<QString> load(const QString &account) override;
    void save(const QString &account, const std::optional<QString> &secret) override;
    void giveUpOnKeyring();

    QString m_service;
    bool m_hasKeyring = true;
};

}  // namespace kivra
