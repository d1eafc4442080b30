#include "platform/credential_store.h"

#include "base/console.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <chrono>

namespace kivra {

namespace {

/// Long enough for a customer to answer the keyring's own prompt.
constexpr std::chrono::seconds keyringPatience{60};

/// Runs a job to its end and answers whether it got there; it deletes itself afterwards. Callers need the answer at
/// once and the keyring only gives it through the event loop, so the loop turns here, without user input.
bool await(QKeychain::Job *job, const QString &account)
{
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] { loop.exit(1); });
    QTimer::singleShot(keyringPatience, &loop, &QEventLoop::quit);
    job->setKey(account);
    job->setInsecureFallback(false);
    job->start();
    return loop.exec(QEventLoop::ExcludeUserInputEvents) == 1 &&
           (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
}

}  // namespace

std::optional<QString> CredentialStore::value(const QString &account)
{
    const CredentialLookup known = lookUp(account);
    const auto *secret = std::get_if<std::optional<QString>>(&known);
    return secret ? *secret : std::nullopt;
}

CredentialLookup CredentialStore::lookUp(const QString &account)
{
    if (!m_known.contains(account))
        m_known.insert(account, load(account));
    return m_known.value(account);
}

bool CredentialStore::setValue(const QString &account, const std::optional<QString> &secret)
{
    if (m_known.contains(account) && m_known.value(account) == CredentialLookup(secret))
        return !m_unsaved.contains(account);
    m_known.insert(account, secret);
    const bool isSaved = save(account, secret);
    if (isSaved)
        m_unsaved.remove(account);
    else
        m_unsaved.insert(account);
    return isSaved;
}

KeyringCredentialStore::KeyringCredentialStore(QString service) : m_service(std::move(service)) {}

CredentialLookup KeyringCredentialStore::load(const QString &account)
{
    if (!m_hasKeyring)
        return Unreachable{};
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    if (!await(job, account)) {
        giveUpOnKeyring();
        return Unreachable{};
    }
    if (job->error() == QKeychain::NoError)
        return job->textData();
    return std::nullopt;  // No record of it.
}

bool KeyringCredentialStore::save(const QString &account, const std::optional<QString> &secret)
{
    if (!m_hasKeyring)
        return false;
    QKeychain::Job *job = nullptr;
    if (secret) {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(*secret);
        job = write;
    } else {
        job = new QKeychain::DeletePasswordJob(m_service);
    }
    const bool isSaved = await(job, account);
    if (!isSaved && secret)
        giveUpOnKeyring();
    return isSaved;
}

void KeyringCredentialStore::giveUpOnKeyring()
{
    m_hasKeyring = false;
    console::warn("No keyring is available: credentials are kept in memory only.");
}

}  // namespace kivra
