#pragma once

#include "platform/scheduler.h"
#include "services/transfer/email_otp.h"
#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
class ImageView;
class Label;
class TextField;

/// The identity check by a code sent by e-mail (`EmailOTP`): the mail goes out when the form opens and when the
/// customer asks for another after the countdown; the typed code is checked by the bank before the form answers.
class EmailCodeForm : public FormController {
    Q_OBJECT

public:
    enum class CheckState { normal, error, valid };
    static constexpr Duration countdown = 180s;
    static constexpr int codeLength = 6;

    explicit EmailCodeForm(ViewType viewType);
    ~EmailCodeForm() override;

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    CheckState checkState() const { return m_checkState; }
    TextField *codeField() const { return m_codeField; }
    Button *resendButton() const { return m_resend; }
    /// What the countdown line shows.
    QString countdownText() const;

private:
    void requestMail();
    void mailAnswered(const std::optional<TransferSendPreEmailOTP::Output> &reply);
    void verified(const std::optional<TransferSendEmailVerifyCode::Output> &reply);
    void codeEdited(const QString &code);
    void show(CheckState state, const QString &message = {});
    void startCountdown();
    void tick();

    CheckState m_checkState = CheckState::normal;
    std::optional<QString> m_pac;
    std::optional<QString> m_transUUID;
    bool m_isVerifying = false;
    int m_secondsLeft = 0;
    Timer m_timer;

    QWidget *m_normalView = nullptr;
    QWidget *m_errorView = nullptr;
    Label *m_errorLabel = nullptr;
    Label *m_pacLabel = nullptr;
    Label *m_noticeLabel = nullptr;
    TextField *m_codeField = nullptr;
    ImageView *m_mark = nullptr;
    Label *m_warning = nullptr;
    Label *m_countdownLabel = nullptr;
    Label *m_countdownMessage = nullptr;
    Button *m_resend = nullptr;
};

/// The code sent by e-mail.
extern const FormFamily emailCodeFamily;

}  // namespace kivra
