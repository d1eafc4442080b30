#pragma once

#include <kivra/analytics.h>
#include <kivra/deployment.h>
#include <kivra/export.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kivra {

class ChatPresentation;
class KivraNavigationController;

/// What the chat asks of its host. Every call arrives on the GUI thread.
class KIVRA_EXPORT KivraChatBotVerifyDelegate {
public:
    /// Takes the result of a check, such as `{"returnCode":"0000"}`.
    using Answer = std::function<void(const QString &result)>;

    virtual ~KivraChatBotVerifyDelegate() = default;

    /// The customer has entered a transaction code for the message `messageID`. Check it and call
    /// `completionHandler` with the result before returning: it is not valid afterwards.
    virtual void checkVerifyCode(const QString &verifyCode, const QString &messageID,
                                 const Answer &completionHandler) = 0;

    /// The chat is closing and asks the host to open one of its own places: `goToPXW` names it, or gives the reason
    /// for leaving ("KivraExpire" when the customer was idle for ten minutes). The four reload texts ask the host to
    /// refresh its balances and card data; `extraData` is an address or other detail of the place.
    virtual void goToPXW(const QString &goToPXW, const QString &reloadTWBalance, const QString &reloadFXBalance,
                         const QString &reloadCardLimit, const QString &reloadCardPayment,
                         const QString &extraData) = 0;

    /// The customer is still active: keep the host's own login session alive.
    virtual void onRequestSessionRevive() = 0;
};

/// The chat, as a host application sees it.
///
///     auto &chat = kivra::KivraChatBot::shared();
///     chat.flowApiUrl = "https://chat.example-bank.tw/flow/";
///     chat.sslCertPath = "chat-root";
///     chat.loginToken = token;
///     chat.delegate = myDelegate;
///     chat.activeSDK();                       // slides the chat up over the active window
///     ...
///     chat.closeSDK([](const QString &result) { /* "0000" */ });
///
/// Assigning a setting has no effect of its own: the chat reads the settings that the latest activeSDK() stored.
/// Everything is called on the GUI thread, after the QApplication exists.
class KIVRA_EXPORT KivraChatBot : public KivraChatBotVerifyDelegate {
public:
    /// The instance whose delegate hears the chat's events.
    static KivraChatBot &shared();

    /// A facade of its own: it can start and close a chat, but the chat reports to shared() alone.
    KivraChatBot();
    ~KivraChatBot() override;
    KivraChatBot(const KivraChatBot &) = delete;
    KivraChatBot &operator=(const KivraChatBot &) = delete;

    /// What the differences between banks are. Call it before the first activeSDK(); it holds for every chat after.
    static void setDeployment(const Deployment &deployment);

    /// Where usage is reported. Without one, nothing is.
    static void setAnalytics(std::shared_ptr<Analytics> analytics);

    /// For demonstrations and tests: a 16 kHz mono WAV file that plays in place of the microphone, and a position
    /// (latitude, longitude) reported in place of the device's. The customer is still asked before the position is
    /// shared. Empty values bring the device's own back. Takes effect at the next activeSDK().
    static void setStandIns(const QString &microphoneFile, const std::optional<std::pair<double, double>> &position);

    /// Hears the chat's events. It is not kept alive by the chat.
    std::weak_ptr<KivraChatBotVerifyDelegate> delegate;

    QString clearFlag;      ///< "NO" keeps the saved conversation of the same customer; anything else clears it.
    QString appApiUrl;      ///< The app channel's service address.
    QString webApiUrl;      ///< The web channel's service address.
    QString flowApiUrl;     ///< The address of the chat service in use.
    QString sslCertPath;    ///< Names of the pinned certificates, `<name>.cer` in the bundle folder, comma-separated.
    QString voiceApiUrl;    ///< The speech-recognition service, `wss://`.
    QString voiceCertPath;  ///< Kept with the others; nothing reads it.
    QString loginToken;     ///< Goes into the desktop's keyring, never into a file of settings.
    QString accountNameList;
    QString customerData;
    QString isFirstUse;  ///< "YES" shows the introduction when the chat opens.

    /// The library's version and build number.
    QString getVersion() const;
    QString getBuild() const;

    /// The id of the running chat session: empty before the first one and after closeSDK().
    QString getSessionId() const;

    /// Stores the settings and presents a new chat over the active window. A chat that this facade shows is closed
    /// first. Without a window, the settings are stored and nothing is shown.
    void activeSDK();

    /// Closes the chat. `completion` gets "9999" at once when this facade never started one, and otherwise "0000"
    /// once the chat has slid away (also when it had already gone).
    void closeSDK(const std::function<void(const QString &result)> &completion);

    // The chat raises its events through these; each passes it to the delegate, when there is one.
    void checkVerifyCode(const QString &verifyCode, const QString &messageID, const Answer &completionHandler) override;
    void goToPXW(const QString &goToPXW, const QString &reloadTWBalance, const QString &reloadFXBalance,
                 const QString &reloadCardLimit, const QString &reloadCardPayment, const QString &extraData) override;
    /// Sends the host to the page from which the newest version of its app is downloaded.
    void goToNewKVA();
    void onRequestSessionRevive() override;

private:
    std::unique_ptr<ChatPresentation> m_presentation;
};

}  // namespace kivra
