#pragma once

#include "platform/credential_store.h"
#include "platform/location.h"
#include "platform/microphone.h"
#include "platform/opener.h"
#include "platform/scheduler.h"
#include "platform/settings_store.h"

#include <kivra/analytics.h>

#include <memory>

namespace kivra {

/// Names the library's items in the user's stores.
inline constexpr char bundleIdentifier[] = "tw.com.quillstone.KivraChatBotSDK";

/// Every way to the outside world. None is ever null, and none does any work before it is used, so tests can replace
/// them all without the user's own stores being touched.
struct Platform {
    std::shared_ptr<Scheduler> scheduler = std::make_shared<SystemScheduler>();
    std::shared_ptr<SettingsStore> settings = std::make_shared<SettingsStore>();
    std::shared_ptr<CredentialStore> credentials = std::make_shared<KeyringCredentialStore>(bundleIdentifier);
    std::shared_ptr<Opener> opener = std::make_shared<SystemOpener>();
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
    std::shared_ptr<Microphone> microphone = std::make_shared<SystemMicrophone>();
    std::shared_ptr<Location> location = std::make_shared<SystemLocation>();
};

Platform &platform();

}  // namespace kivra
