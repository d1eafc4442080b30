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
    if (!m_known.contains(account))
        m_known.insert(account, load(account));
    return m_known.value(account);
}

void CredentialStore::setValue(const QString &account, const std::optional<QString> &secret)
{
    if (m_known.contains(account) && m_known.value(account) == secret)
        return;
    m_known.insert(account, secret);
    save(account, secret);
}

KeyringCredentialStore::KeyringCredentialStore(QString service) : m_service(std::move(service)) {}

std::optional<QString> KeyringCredentialStore::load(const QString &account)
{
    if (!m_hasKeyring)
        return std::nullopt;
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    if (!await(job, account)) {
        giveUpOnKeyring();
        return std::nullopt;
    }
    return job->error() == QKeychain::NoError ? std::optional(job->textData()) : std::nullopt;
}

void KeyringCredentialStore::save(const QString &account, const std::optional<QString> &secret)
{
    if (!m_hasKeyring)
        return;
    QKeychain::Job *job = nullptr;
    if (secret) {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setTextData(*secret);
        job = write;
    } else {
        job = new QKeychain::DeletePasswordJob(m_service);
    }
    if (!await(job, account) && secret)
        giveUpOnKeyring();
}

void KeyringCredentialStore::giveUpOnKeyring()
{
    m_hasKeyring = false;
    console::log("No keyring is available: credentials are kept in memory only.");
}

}  // namespace kivra
