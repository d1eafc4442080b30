/*
 * A second facade over the same chat code, with a ChatPresentation and a weakly held delegate of
 * its own. Whether a chat was started is therefore tracked apart from KivraChatBot: closing here
 * answers "9999" if only the other facade ever opened one. The version and build come from
 * KivraChatBot.
 */
#include "sdk/chat_presentation.h"

#include <kivra/kivra_chat_bot.h>
#include <kivra/message_core.h>

namespace kivra {

MessageCoreObjcClass &MessageCoreObjcClass::shared()
{
    static MessageCoreObjcClass instance;
    return instance;
}

MessageCoreObjcClass::MessageCoreObjcClass() : m_presentation(std::make_unique<ChatPresentation>()) {}

MessageCoreObjcClass::~MessageCoreObjcClass() = default;

KivraNavigationController *MessageCoreObjcClass::kivraNaviController() const
{
    return m_presentation->controller();
}

void MessageCoreObjcClass::setKivraNaviController(KivraNavigationController *controller)
{
    // A controller set here counts as a start, so closeSDK() then dismisses it and answers "0000".
    // Setting null later does not undo that: closing still answers "0000", on a later turn of the
    // event loop. The controller that was there before is not dismissed.
    m_presentation->setController(controller);
}

QString MessageCoreObjcClass::getVersion() const
{
    return KivraChatBot::shared().getVersion();
}

QString MessageCoreObjcClass::getBuild() const
{
    return KivraChatBot::shared().getBuild();
}

QString MessageCoreObjcClass::getSessionId() const
{
    return KivraChatBotSDKSharedPropertyWrapper::aSessionId();
}

void MessageCoreObjcClass::activeSDK()
{
    // Closes only the chat that this facade's presentation holds, not one opened through
    // KivraChatBot.
    m_presentation->start({
        .appApiUrl = m_appApiUrl,
        .webApiUrl = m_webApiUrl,
        .flowApiUrl = m_flowApiUrl,
        .sslCertPath = m_sslCertPath,
        .voiceApiUrl = m_voiceApiUrl,
        .voiceCertPath = m_voiceCertPath,
        .loginToken = m_loginToken,
        .accountNameList = m_accountNameList,
        .customerData = m_customerData,
        .clearFlag = m_clearFlag,
        .isFirstUse = m_isFirstUse,
    });
}

void MessageCoreObjcClass::closeSDK(const Handler &handler)
{
    // Wrapped because close() always calls what it is given, while the handler may be empty.
    m_presentation->close([handler](const QString &result) {
        if (handler)
            handler(result);
    });
}

void MessageCoreObjcClass::verifyCodeFunc(const Text &code, const Text &messageID,
                                          const MessageCoreVerifyDelegate::Handler &handler)
{
    // With nobody to take the answer, the listener is not asked at all.
    if (!handler)
        return;
    if (const auto listener = m_delegate.lock())
        listener->messageCoreCheckVerifyCode(code, messageID, handler);
}

void MessageCoreObjcClass::goToPXWFunc(const Text &goToPXW, const Text &reloadTWBalance, const Text &reloadFXBalance,
                                       const Text &reloadCardLimit, const Text &reloadCardPayment,
                                       const Text &extraData)
{
    if (const auto listener = m_delegate.lock())
        listener->messageCoreGoToPXW(goToPXW, reloadTWBalance, reloadFXBalance, reloadCardLimit, reloadCardPayment,
                                     extraData);
}

void MessageCoreObjcClass::onRequestSessionReviveFunc()
{
    if (const auto listener = m_delegate.lock())
        listener->messageCoreOnRequestSessionRevive();
}

}  // namespace kivra
