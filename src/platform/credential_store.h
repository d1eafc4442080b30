#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace kivra {

/// The lasting store could not be reached, or did not answer in time: what it holds is unknown.
struct Unreachable {
    bool operator==(const Unreachable &) const = default;
};

/// What the store says of an account: its secret, nothing when it holds none, or that it could not be asked.
using CredentialLookup = std::variant<std::optional<QString>, Unreachable>;

/// Holds secrets by account name. On its own it keeps them in memory only.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// Asks the lasting store once for each account, and serves it from memory after that. Nothing when the store
    /// holds no secret for it, or could not be asked.
    std::optional<QString> value(const QString &account);

    /// The same, telling a store that holds nothing from one that could not be asked. A secret set since counts as
    /// known.
    CredentialLookup lookUp(const QString &account);

    /// An absent secret deletes the item. Answers whether the lasting store took it; it is served from memory either
    /// way.
    bool setValue(const QString &account, const std::optional<QString> &secret);

private:
    virtual CredentialLookup load(const QString & /*account*/) { return std::nullopt; }
    virtual bool save(const QString & /*account*/, const std::optional<QString> & /*secret*/) { return true; }

    QHash<QString, CredentialLookup> m_known;
    QSet<QString> m_unsaved;  ///< Accounts whose value in memory the lasting store did not take.
};

/// Keeps secrets in the desktop's keyring. Where there is none they stay in memory, never in a plain file.
class KeyringCredentialStore final : public CredentialStore {
public:
    explicit KeyringCredentialStore(QString service);

private:
    CredentialLookup load(const QString &account) override;
    bool save(const QString &account, const std::optional<QString> &secret) override;
    void giveUpOnKeyring();

    QString m_service;
    bool m_hasKeyring = true;
};

}  // namespace kivra
