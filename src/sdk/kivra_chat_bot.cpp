#include "platform/platform.h"
#include "sdk/chat_presentation.h"
#include "settings/network_environment.h"
#include "settings/version.h"

#include <kivra/kivra_chat_bot.h>

namespace kivra {

KivraChatBot &KivraChatBot::shared()
{
    static KivraChatBot instance;
    return instance;
}

KivraChatBot::KivraChatBot() : m_presentation(std::make_unique<ChatPresentation>()) {}

KivraChatBot::~KivraChatBot() = default;

void KivraChatBot::setDeployment(const Deployment &deployment)
{
    // Qualified because the parameter hides the function of the same name.
    kivra::deployment() = deployment;
}

void KivraChatBot::setAnalytics(std::shared_ptr<Analytics> analytics)
{
    // Null puts a plain Analytics in place, so the pointer is never left empty here.
    platform().analytics = analytics ? std::move(analytics) : std::make_shared<Analytics>();
}

void KivraChatBot::setStandIns(const QString &microphoneFile, const std::optional<std::pair<double, double>> &position)
{
    // Each call sets both sources: with a file and no position, the microphone plays the file and
    // the location goes back to the system's.
    if (microphoneFile.isEmpty())
        platform().microphone = std::make_shared<SystemMicrophone>();
    else
        platform().microphone = std::make_shared<WavFileMicrophone>(microphoneFile);
    if (position)
        platform().location = std::make_shared<FixedLocation>(GeoPosition{position->first, position->second});
    else
        platform().location = std::make_shared<SystemLocation>();
}

QString KivraChatBot::getVersion() const
{
    return sdkVersion();
}

QString KivraChatBot::getBuild() const
{
    return sdkBuild();
}

QString KivraChatBot::getSessionId() const
{
    // Empty after closing a started chat through either facade, since close() clears the shared
    // value before it dismisses the controller.
    return KivraChatBotSDKSharedProperty::shared().aSessionId;
}

void KivraChatBot::activeSDK()
{
    m_presentation->start({
        .appApiUrl = appApiUrl,
        .webApiUrl = webApiUrl,
        .flowApiUrl = flowApiUrl,
        .sslCertPath = sslCertPath,
        .voiceApiUrl = voiceApiUrl,
        .voiceCertPath = voiceCertPath,
        .loginToken = loginToken,
        .accountNameList = accountNameList,
        .customerData = customerData,
        .clearFlag = clearFlag,
        .isFirstUse = isFirstUse,
    });
}

void KivraChatBot::closeSDK(const std::function<void(const QString &)> &completion)
{
    // close() calls its completion unchecked, and calling an empty std::function throws, so a
    // missing one becomes a function that does nothing.
    m_presentation->close(completion ? completion : [](const QString &) {});
}

void KivraChatBot::checkVerifyCode(const QString &verifyCode, const QString &messageID, const Answer &completionHandler)
{
    if (const auto listener = delegate.lock())
        listener->checkVerifyCode(verifyCode, messageID, completionHandler);
}

void KivraChatBot::goToPXW(const QString &goToPXW, const QString &reloadTWBalance, const QString &reloadFXBalance,
                           const QString &reloadCardLimit, const QString &reloadCardPayment, const QString &extraData)
{
    if (const auto listener = delegate.lock())
        listener->goToPXW(goToPXW, reloadTWBalance, reloadFXBalance, reloadCardLimit, reloadCardPayment, extraData);
}

void KivraChatBot::goToNewKVA()
{
    goToPXW({}, {}, {}, {}, {}, downloadPageAddress());
}

void KivraChatBot::onRequestSessionRevive()
{
    if (const auto listener = delegate.lock())
        listener->onRequestSessionRevive();
}

}  // namespace kivra
