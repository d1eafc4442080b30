#pragma once

#include <kivra/export.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kivra {

class ChatPresentation;
class KivraNavigationController;

/// What a host that works through MessageCoreObjcClass hears from it. Any text may be absent.
class KIVRA_EXPORT MessageCoreVerifyDelegate {
public:
    using Handler = std::function<void(const std::optional<QString> &result)>;

    virtual ~MessageCoreVerifyDelegate() = default;

    /// The handler may be kept and called later, once.
    virtual void messageCoreCheckVerifyCode(const std::optional<QString> &code, const std::optional<QString> &messageID,
                                            const Handler &andCompletionHandler) = 0;
    virtual void
    messageCoreGoToPXW(const std::optional<QString> &goToPXW, const std::optional<QString> &reloadTWBalance,
                       const std::optional<QString> &reloadFXBalance, const std::optional<QString> &reloadCardLimit,
                       const std::optional<QString> &reloadCardPayment, const std::optional<QString> &extraData) = 0;
    virtual void messageCoreOnRequestSessionRevive() = 0;
};

/// The same chat as KivraChatBot, for hosts that call it through a message bridge: each operation is named after the
/// message that reaches it. A setting may be absent, which removes it from the stores at activeSDK(). This class
/// shows and closes a chat of its own; the chat's events go to KivraChatBot::shared(), not to this delegate.
class KIVRA_EXPORT MessageCoreObjcClass {
public:
    using Text = std::optional<QString>;
    using Handler = std::function<void(const QString &result)>;

    static MessageCoreObjcClass &shared();

    MessageCoreObjcClass();
    ~MessageCoreObjcClass();
    MessageCoreObjcClass(const MessageCoreObjcClass &) = delete;
    MessageCoreObjcClass &operator=(const MessageCoreObjcClass &) = delete;

    std::weak_ptr<MessageCoreVerifyDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<MessageCoreVerifyDelegate> delegate) { m_delegate = std::move(delegate); }

    Text clearFlag() const { return m_clearFlag; }
    void setClearFlag(const Text &value) { m_clearFlag = value; }
    Text appApiUrl() const { return m_appApiUrl; }
    void setAppApiUrl(const Text &value) { m_appApiUrl = value; }
    Text webApiUrl() const { return m_webApiUrl; }
    void setWebApiUrl(const Text &value) { m_webApiUrl = value; }
    Text flowApiUrl() const { return m_flowApiUrl; }
    void setFlowApiUrl(const Text &value) { m_flowApiUrl = value; }
    Text sslCertPath() const { return m_sslCertPath; }
    void setSslCertPath(const Text &value) { m_sslCertPath = value; }
    Text voiceApiUrl() const { return m_voiceApiUrl; }
    void setVoiceApiUrl(const Text &value) { m_voiceApiUrl = value; }
    Text voiceCertPath() const { return m_voiceCertPath; }
    void setVoiceCertPath(const Text &value) { m_voiceCertPath = value; }
    Text loginToken() const { return m_loginToken; }
    void setLoginToken(const Text &value) { m_loginToken = value; }
    Text accountNameList() const { return m_accountNameList; }
    void setAccountNameList(const Text &value) { m_accountNameList = value; }
    Text customerData() const { return m_customerData; }
    void setCustomerData(const Text &value) { m_customerData = value; }
    Text isFirstUse() const { return m_isFirstUse; }
    void setIsFirstUse(const Text &value) { m_isFirstUse = value; }

    /// The chat that the latest activeSDK() created, while it lives.
    KivraNavigationController *kivraNaviController() const;
    void setKivraNaviController(KivraNavigationController *controller);

    QString getVersion() const;
    QString getBuild() const;
    QString getSessionId() const;

    /// As KivraChatBot::activeSDK().
    void activeSDK();

    /// As KivraChatBot::closeSDK(); the handler may be empty.
    void closeSDK(const Handler &handler);

    /// Ask the delegate to check a code; its answer goes on to the handler. Without a handler nothing is asked.
    void verifyCodeFunc(const Text &code, const Text &messageID, const MessageCoreVerifyDelegate::Handler &handler);
    void goToPXWFunc(const Text &goToPXW, const Text &reloadTWBalance, const Text &reloadFXBalance,
                     const Text &reloadCardLimit, const Text &reloadCardPayment, const Text &extraData);
    void onRequestSessionReviveFunc();

private:
    std::weak_ptr<MessageCoreVerifyDelegate> m_delegate;
    Text m_clearFlag = QString();
    Text m_appApiUrl;
    Text m_webApiUrl;
    Text m_flowApiUrl = QString();
    Text m_sslCertPath = QString();
    Text m_voiceApiUrl = QString();
    Text m_voiceCertPath = QString();
    Text m_loginToken = QString();
    Text m_accountNameList = QString();
    Text m_customerData = QString();
    Text m_isFirstUse = QString();
    std::unique_ptr<ChatPresentation> m_presentation;
};

}  // namespace kivra
