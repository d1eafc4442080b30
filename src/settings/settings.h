#pragma once

#include <kivra/deployment.h>
#include <kivra/sdk_objects.h>

#include <QDir>

#include <optional>

namespace kivra {

class CredentialStore;
class SettingsStore;

/// The settings as a host hands them over. An absent one is removed from the stores.
struct HostSettings {
    std::optional<QString> appApiUrl;
    std::optional<QString> webApiUrl;
    std::optional<QString> flowApiUrl;
    std::optional<QString> sslCertPath;
    std::optional<QString> voiceApiUrl;
    std::optional<QString> voiceCertPath;
    std::optional<QString> loginToken;
    std::optional<QString> accountNameList;
    std::optional<QString> customerData;
    std::optional<QString> clearFlag;
    std::optional<QString> isFirstUse;
};

/// Puts the settings where SDKObjects reads them: the token into the credential store, the rest into the settings
/// store.
void storeSettings(const HostSettings &settings);
/// The same, into these stores.
void storeSettings(const HostSettings &settings, SettingsStore &texts, CredentialStore &secrets);

/// The deployment that the host has set.
Deployment &deployment();

/// The channel that every new SDKObjects selects. It is the transfer channel; only tests choose another.
NetworkEnvironment &selectedChannel();

/// The folder that holds the host's certificates and sample replies.
QDir hostBundle();

/// Holds the id of the running chat session.
struct KivraChatBotSDKSharedProperty {
    static KivraChatBotSDKSharedProperty &shared();

    QString aSessionId;
};

}  // namespace kivra
