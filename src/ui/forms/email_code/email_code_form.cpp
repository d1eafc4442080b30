/*
 * Asks the bank to mail a code, checks the typed one with the bank and answers the chat with the
 * outcome. Building the rows sends the first mail and starts the countdown, at whose end the
 * resend button appears. The reply to the mail brings two identifiers, which `submit()` sends back
 * along with the code. `submit()` itself returns no answer: `verified()` emits it through
 * `answerReady` when the bank has replied. What the field and the sheet's button show follows from
 * `m_checkState` and `m_isVerifying`, so a change to either is followed by `chromeChanged`.
 */
#include "ui/forms/email_code/email_code_form.h"

#include "base/text.h"
#include "conversation/form_services.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/text_attributes.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>
#include <QRegularExpression>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

namespace {
/// The text that the bot receives for a failure: the bank's message in brackets, unless it brings its own.
QString bracketed(const std::optional<QString> &message)
{
    // An absent message counts as empty and gives "()".
    const QString text = message.value_or(QString());
    return text.contains("()") ? text : "(" + text + ")";
}

// Goes out by the sendAtOnce road, so the sheet stays open: the customer can read the error or,
// after a wrong code, type another.
FormAnswer systemMessage(const std::optional<QString> &message)
{
    return {FormAnswer::Road::sendAtOnce,
            bracketed(message),
            QString("1"),
            SendMsgParamType::emailOTP(P::EmailOTP{"sendSysMsg", QString(), std::nullopt}),
            {}};
}

bool isNumber(const QString &text)
{
    // Anchored, so that one other character anywhere refuses the text; an empty text is refused
    // too. The pattern is built once and kept.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern("[0-9]+"));
    return digits.match(text).hasMatch();
}
}  // namespace

EmailCodeForm::EmailCodeForm(ViewType viewType) : FormController(std::move(viewType)) {}

EmailCodeForm::~EmailCodeForm() = default;

FormChrome EmailCodeForm::chrome() const
{
    FormChrome chrome;
    chrome.title = "身份驗證";
    chrome.tableHeight = EmailOTPLayout::Height::table();
    // The button needs a code of full length and no check under way, so one code is not sent
    // twice.
    chrome.submitEnabled = m_checkState == CheckState::valid && !m_isVerifying;
    return chrome;
}

void EmailCodeForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);

    // The normal view and the error view share one row, and one of them is hidden at a time.
    // mailAnswered() swaps them when the bank refuses to send a mail.
    m_normalView = new QWidget;
    auto *normal = new QVBoxLayout(m_normalView);
    normal->setContentsMargins(0, 0, 0, 0);
    normal->setSpacing(8);
    m_noticeLabel = paragraph({}, fonts::bodyR());
    normal->addWidget(m_noticeLabel);
    auto *emailLabel = new Label(orEmpty(content().showEmail), fonts::bodyM());
    normal->addWidget(emailLabel);
    normal->addSpacing(8);
    m_pacLabel = new Label("驗證碼寄送中…", fonts::body2R(), palette::Text::gray1);
    normal->addWidget(m_pacLabel);
    auto *box = new QHBoxLayout;
    m_codeField = new TextField("請輸入6位數驗證碼");
    m_codeField->setAccessibleName("Email驗證碼");
    m_codeField->setFixedHeight(TextField::standardHeight);
    m_codeField->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    box->addWidget(m_codeField, 1);
    m_mark = new ImageView;
    m_mark->setFixedSize(24, 24);
    m_mark->hide();
    box->addWidget(m_mark);
    normal->addLayout(box);
    m_warning = paragraph({}, fonts::body2R(), palette::Text::error);
    m_warning->hide();
    normal->addWidget(m_warning);
    auto *countdownLine = new QHBoxLayout;
    countdownLine->setSpacing(4);
    m_countdownLabel = new Label({}, fonts::bodyL(), palette::Text::btGreen);
    m_countdownMessage = new Label("後可以重新發送驗證碼", fonts::bodyL());
    m_resend = new Button("重新發送");
    m_resend->setTitleFont(fonts::bodyL());
    m_resend->setLook({palette::Text::btGreen});
    m_resend->setFocusPolicy(Qt::StrongFocus);
    m_resend->hide();
    countdownLine->addWidget(m_countdownLabel);
    countdownLine->addWidget(m_resend);
    countdownLine->addWidget(m_countdownMessage);
    countdownLine->addStretch();
    normal->addSpacing(8);
    normal->addLayout(countdownLine);
    layout->addWidget(m_normalView);

    m_errorView = new QWidget;
    auto *error = new QHBoxLayout(m_errorView);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(8);
    auto *errorImage = new ImageView(Image::named("common_annotation"));
    errorImage->setFixedSize(24, 24);
    error->addWidget(errorImage, 0, Qt::AlignTop);
    m_errorLabel = paragraph({}, fonts::bodyR());
    error->addWidget(m_errorLabel, 1);
    m_errorView->hide();
    layout->addWidget(m_errorView);
    layout->addStretch();
    rows->addWidget(row);

    // textEdited reports the customer's typing only, not changes made by code. That is why the
    // places that call clear() also set the normal state themselves.
    connect(m_codeField, &QLineEdit::textEdited, this, &EmailCodeForm::codeEdited);
    connect(m_codeField, &TextField::editingBegan, this, [this] {
        // A refused code is typed afresh.
        if (m_checkState == CheckState::error) {
            m_codeField->clear();
            show(CheckState::normal);
        }
    });
    m_resend->addTouchUpInside([this] {
        m_codeField->clear();
        show(CheckState::normal);
        requestMail();
        startCountdown();
        m_codeField->setFocus();
    });

    // The one mail of the opening; later mails only on the customer's request.
    requestMail();
    // The countdown runs from the request, not from its reply, so the resend button appears even
    // when no reply comes.
    startCountdown();
}

void EmailCodeForm::requestMail()
{
    // Services may be left unset; the form is then built and counts down without asking for a
    // mail.
    if (!services())
        return;
    const DorvelContent &c = content();
    TransferSendPreEmailOTP::Input input{orEmpty(c.custId), QString(), orEmpty(c.email), "kivra", orEmpty(c.OTPType)};
    services()->requestSendPreEmailOTP(input, this, [this](const auto &reply) { mailAnswered(reply); });
}

void EmailCodeForm::mailAnswered(const std::optional<TransferSendPreEmailOTP::Output> &reply)
{
    // No reply at all leaves the normal view in place, so the customer can ask again once the
    // countdown ends.
    if (!reply) {
        m_pacLabel->setText("驗證信暫時無法寄出，請稍後重新發送");
        return;
    }
    // A refusal by the bank ends the input: the error takes the place of the field, and the chat
    // is told at once. No identifiers are taken from such a reply.
    if (reply->code != 0) {
        m_normalView->hide();
        m_errorLabel->setText(reply->msg.value_or(QString()));
        m_errorView->show();
        emit answerReady(systemMessage(reply->msg));
        return;
    }
    // A reply without `extend` also clears identifiers kept from an earlier mail; submit() then
    // sends empty texts for them.
    m_pac = reply->extend ? reply->extend->pac : std::nullopt;
    m_transUUID = reply->extend ? reply->extend->transUUID : std::nullopt;
    m_pacLabel->setText("驗證碼識別碼：" + m_pac.value_or(QString()));
    m_noticeLabel->setText(plainText(html2AttributedString({orEmpty(content().noticeText), fonts::bodyR()})));
}

void EmailCodeForm::codeEdited(const QString &code)
{
    // Only the length counts while typing: 5 characters are normal, 6 valid, 7 an error. "12a456"
    // therefore passes here and is refused by the digit check in submit().
    if (code.size() < codeLength)
        show(CheckState::normal);
    else if (code.size() == codeLength)
        show(CheckState::valid);
    else
        show(CheckState::error, "驗證碼格式輸入錯誤");
}

void EmailCodeForm::show(CheckState state, const QString &message)
{
    // Set before `chromeChanged` goes out, since chrome() reads it to enable the button.
    m_checkState = state;
    m_codeField->setShowsError(state == CheckState::error);
    m_warning->setText(message);
    m_warning->setVisible(state == CheckState::error);
    m_mark->setVisible(state != CheckState::normal);
    // In the normal state the mark is hidden, so its old image can stay.
    if (state != CheckState::normal)
        m_mark->setImage(Image::named(state == CheckState::error ? "common_error" : "common_success"));
    emit chromeChanged();
}

void EmailCodeForm::startCountdown()
{
    m_secondsLeft = int(std::chrono::duration_cast<std::chrono::seconds>(countdown).count());
    m_countdownLabel->setText(countdownText());
    m_countdownLabel->show();
    m_countdownMessage->show();
    m_resend->hide();
    m_timer.startRepeating(1s, [this] { tick(); });
}

void EmailCodeForm::tick()
{
    // Zero is never shown: from 180 the line counts down to 1 in 179 ticks, and the 180th puts the
    // resend button in its place.
    if (m_secondsLeft > 1) {
        --m_secondsLeft;
        m_countdownLabel->setText(countdownText());
        return;
    }
    m_timer.stop();
    m_countdownLabel->hide();
    m_countdownMessage->hide();
    m_resend->show();
}

QString EmailCodeForm::countdownText() const
{
    // 180 gives "3:00" and 65 gives "1:05", with the seconds padded to two digits; 59 gives just
    // "59".
    if (m_secondsLeft < 60)
        return QString::number(m_secondsLeft);
    return QString("%1:%2").arg(m_secondsLeft / 60).arg(m_secondsLeft % 60, 2, 10, QChar('0'));
}

std::optional<FormAnswer> EmailCodeForm::submit()
{
    const QString code = m_codeField->text();
    if (!isNumber(code)) {
        show(CheckState::error, "驗證碼格式輸入錯誤");
        return std::nullopt;
    }
    // Also turns away a second call while the first check is still under way.
    if (!services() || m_isVerifying)
        return std::nullopt;
    const DorvelContent &c = content();
    // Raised before the signal, so that the chrome read in answer to it has the button disabled.
    m_isVerifying = true;
    emit chromeChanged();
    services()->requestSendEmailVerify({"kivra", orEmpty(c.custId), QString(), code, m_pac.value_or(QString()),
                                        m_transUUID.value_or(QString()), orEmpty(c.email)},
                                       this, [this](const auto &reply) { verified(reply); });
    return std::nullopt;
}

void EmailCodeForm::verified(const std::optional<TransferSendEmailVerifyCode::Output> &reply)
{
    // Lowered before the reply is looked at: after a lost reply the code is still valid, and the
    // button works again for another try.
    m_isVerifying = false;
    emit chromeChanged();
    if (!reply)
        return;
    const DorvelContent &c = content();
    if (reply->code == 1) {
        // The count arrives as text and is compared as text. It chooses only the words under the
        // field; the chat receives the bank's own message in both cases.
        const bool usedUp = reply->extend && reply->extend->otpCount == "10";
        m_codeField->clearFocus();
        show(CheckState::error, usedUp ? "輸入錯誤次數已達上限,這組驗證碼已失效!!" : reply->msg.value_or(QString()));
        emit answerReady(systemMessage(reply->msg));
    } else if (reply->code == 0) {
        // This answer takes the send road, which closes the sheet, unlike the failure above.
        emit answerReady(FormAnswer::send(
            reply->msg.value_or("(Email驗證成功)"),
            SendMsgParamType::emailOTP(P::EmailOTP{orEmpty(c.intent), orEmpty(c.secondBotIntent), c.passing()})));
    }
}

std::optional<FormAnswer> EmailCodeForm::close(CloseButton)
{
    const DorvelContent &c = content();
    // One intent without the other is not enough to send: the sheet then closes without a message.
    if (!answer::hasBothCloseIntents(c))
        return FormAnswer::plainClose();
    return FormAnswer::send(orEmpty(c.closeTextMessage),
                            SendMsgParamType::emailOTP(P::EmailOTP{orEmpty(c.closeIntent),
                                                                   orEmpty(c.closeSecondBotIntent), c.closePassing()}));
}

// The header's `extern` declaration gives this constant external linkage; a namespace-level const
// would otherwise be private to its source file.
const FormFamily emailCodeFamily{{FormKind::EmailOTP}, makeForm<EmailCodeForm>};

}  // namespace kivra
