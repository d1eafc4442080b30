/*
 * Moves settings between the host and the platform's stores and owns process-wide state. One table
 * pairs each text's key with its field in SDKObjects and in HostSettings, so loading and storing
 * walk the same rows; the login token goes through the credential store instead. The deployment,
 * the selected channel and the shared session id are function-local statics, created at first use
 * and handed out by reference.
 */
#include "settings/settings.h"

#include "platform/credential_store.h"
#include "platform/platform.h"
#include "platform/settings_store.h"

#include <QCoreApplication>

namespace kivra {

namespace {

// A field added to both structs needs its own row of this type, or it is neither loaded nor
// stored.
struct StoredText {
    const char *key;
    QString SDKObjects::*read;
    std::optional<QString> HostSettings::*written;
};

constexpr StoredText storedTexts[] = {
    {"SDKObjectsAppApiUrl", &SDKObjects::appApiUrl, &HostSettings::appApiUrl},
    {"SDKObjectsWebApiUrl", &SDKObjects::webApiUrl, &HostSettings::webApiUrl},
    {"SDKObjectsflowApiUrl", &SDKObjects::flowApiUrl, &HostSettings::flowApiUrl},
    {"SDKObjectssslCertPath", &SDKObjects::sslCertPath, &HostSettings::sslCertPath},
    {"SDKObjectsvoiceApiUrl", &SDKObjects::voiceApiUrl, &HostSettings::voiceApiUrl},
    {"SDKObjectsvoiceCertPath", &SDKObjects::voiceCertPath, &HostSettings::voiceCertPath},
    {"SDKObjectsaccountNameList", &SDKObjects::accountNameList, &HostSettings::accountNameList},
    {"SDKObjectscustomerData", &SDKObjects::customerData, &HostSettings::customerData},
    {"SDKObjectsclearFlag", &SDKObjects::clearFlag, &HostSettings::clearFlag},
    {"SDKObjectsisFirstUse", &SDKObjects::isFirstUse, &HostSettings::isFirstUse},
};

constexpr char chatWebAPIURLKey[] = "SDKObjectschatWebAPIURL";
constexpr char loginTokenAccount[] = "SDKObjectsloginToken";

}  // namespace

// Takes a snapshot: a value stored later shows only in objects built afterwards, and a missing one
// reads as empty text.
SDKObjects::SDKObjects()
    : loginToken(platform().credentials->value(loginTokenAccount).value_or(QString())),
      chatWebAPIURL(platform().settings->text(chatWebAPIURLKey).value_or(QString()))
{
    for (const StoredText &text : storedTexts)
        this->*text.read = platform().settings->text(text.key).value_or(QString());
    nowAPIselected = selectedChannel();
}

void storeSettings(const HostSettings &settings)
{
    storeSettings(settings, *platform().settings, *platform().credentials);
}

void storeSettings(const HostSettings &settings, SettingsStore &texts, CredentialStore &secrets)
{
    QHash<QString, std::optional<QString>> written;
    // Absent settings are inserted too, as empty optionals, so that the store learns of their
    // removal.
    for (const StoredText &text : storedTexts)
        written.insert(text.key, settings.*text.written);
    texts.setTexts(written);
    secrets.setValue(loginTokenAccount, settings.loginToken);
}

Deployment &deployment()
{
    static Deployment instance;
    return instance;
}

NetworkEnvironment &selectedChannel()
{
    static NetworkEnvironment channel = NetworkEnvironment::transfer;
    return channel;
}

QDir hostBundle()
{
    const QString &chosen = deployment().bundleDirectory;
    // Without a chosen folder, the one holding the running executable serves.
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
}

KivraChatBotSDKSharedProperty &KivraChatBotSDKSharedProperty::shared()
{
    static KivraChatBotSDKSharedProperty instance;
    return instance;
}

QString KivraChatBotSDKSharedPropertyWrapper::aSessionId()
{
    return KivraChatBotSDKSharedProperty::shared().aSessionId;
}

void KivraChatBotSDKSharedPropertyWrapper::clear()
{
    KivraChatBotSDKSharedProperty::shared().aSessionId.clear();
}

}  // namespace kivra
