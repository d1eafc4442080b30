#pragma once

#include <kivra/kivra_chat_bot.h>

#include <QJsonObject>

namespace demo {

/// Writes one line of what the host hears to standard output: "host: " and a JSON object.
void report(const QJsonObject &event);

/// Hears the chat's requests, as a bank app would, and reports each.
class HostEvents final : public kivra::KivraChatBotVerifyDelegate, public kivra::Analytics {
public:
    explicit HostEvents(QString verifyAnswer) : m_verifyAnswer(std::move(verifyAnswer)) {}

    void checkVerifyCode(const QString &verifyCode, const QString &messageID, const Answer &completionHandler) override;
    void goToPXW(const QString &goToPXW, const QString &reloadTWBalance, const QString &reloadFXBalance,
                 const QString &reloadCardLimit, const QString &reloadCardPayment, const QString &extraData) override;
    void onRequestSessionRevive() override;

    void trackState(const QString &name, const Data &data) override;
    void trackAction(const QString &name, const Data &data) override;

private:
    QString m_verifyAnswer;
};

}  // namespace demo
