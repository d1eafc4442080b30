/*
 * Builds a form around one text field and turns what was typed into an answer, either a six-digit
 * transaction code or an e-mail address, with isTransaction() choosing the variant wherever the
 * two differ. Each edit goes through textEdited to show, which keeps m_checkState, the field's
 * error look and the warning in step, and chromeChanged then announces that chrome() may give a
 * different result. buildRows has to run before the handlers, submit and show, because it creates
 * the widgets they use.
 */
#include "ui/forms/text_entry/code_entry_form.h"

#include "base/text.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

namespace {
constexpr int codeLength = 6;

/// Return ends typing and moves on to the button, as a phone's keyboard key would close the keyboard.
class ReturnMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    // The Tab event sent from here passes through this same filter, but it is neither Return nor
    // Enter, so it falls through and cannot loop. Returning true swallows the original key, so the
    // field itself never handles Return.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};
}  // namespace

CodeEntryForm::CodeEntryForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome CodeEntryForm::chrome() const
{
    FormChrome chrome;
    chrome.title = isTransaction() ? "交易認證" : "電子帳單寄送位址";
    chrome.tableHeight = TransactionLayout::Height::table();
    // An empty field is in the normal state and a refused one in error, so both keep the button
    // off. Three digits already switch it on, and submit makes the full check.
    chrome.submitEnabled = m_checkState == CheckState::editing;
    return chrome;
}

void CodeEntryForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    const QString title = isTransaction() ? "交易認證碼" : "請輸入Email";
    layout->addWidget(new Label(title, fonts::bodyR()));

    auto *box = new QHBoxLayout;
    m_field = new TextField(isTransaction() ? "6位數字交易認證碼" : "請輸入Email");
    m_field->setAccessibleName(title);
    m_field->setFixedHeight(TextField::standardHeight);
    // The field is the filter's parent and so destroys it along with itself.
    m_field->installEventFilter(new ReturnMovesOn(m_field));
    if (isTransaction()) {
        m_field->setDigitsOnly(codeLength);
        m_field->setEchoMode(QLineEdit::Password);
        // In Qt, setEchoMode gives a password field input hints of its own, so these are joined to
        // what is there. Plain assignment would drop the earlier hints.
        m_field->setInputMethodHints(m_field->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    } else {
        m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    }
    box->addWidget(m_field, 1);
    m_checkMark = new ImageView(Image::named("common_success"));
    m_checkMark->setFixedSize(24, 24);
    m_checkMark->setAccessibleName("格式正確");
    m_checkMark->hide();
    box->addWidget(m_checkMark);
    layout->addLayout(box);

    m_warning = paragraph({}, fonts::body2R(), palette::Text::error);
    if (isTransaction()) {
        m_warning->setAttributedText(
            {{"密碼驗證失敗，請重新輸入，如忘記密碼，請重新 ", fonts::body2R(), palette::Text::error, Qt::AlignLeft, 0},
             {"啟用交易認證碼", fonts::body2R(), palette::Text::error, Qt::AlignLeft, 0, true}});
    } else {
        m_warning->setText("請輸入正確Email格式");
    }
    m_warning->hide();
    layout->addWidget(m_warning);
    layout->addStretch();
    rows->addWidget(row);

    // QLineEdit emits textEdited only for the user's own edits, so the clear() in editingBegan
    // does not come back through this handler.
    connect(m_field, &QLineEdit::textEdited, this, &CodeEntryForm::textEdited);
    connect(m_field, &TextField::editingBegan, this, &CodeEntryForm::editingBegan);
}

void CodeEntryForm::textEdited(const QString &text)
{
    // show runs first because it may hide the mark, and the next line then has the last word. Five
    // digits give the editing state without a mark, and the sixth brings it up.
    show(text.isEmpty() ? CheckState::normal : CheckState::editing);
    m_checkMark->setVisible(isTransaction() ? text.size() == codeLength : isValidEmail(text));
    emit chromeChanged();
}

void CodeEntryForm::editingBegan()
{
    // A refused code or address is typed afresh: what follows would otherwise join the refused text.
    if (m_checkState == CheckState::error && !m_field->text().isEmpty()) {
        m_field->clear();
        m_checkMark->hide();
    }
    // Only the signs of refusal go away here. m_checkState stays at error, so the button remains
    // off until the first edit moves the state on.
    m_warning->hide();
    m_field->setShowsError(false);
    emit chromeChanged();
}

void CodeEntryForm::show(CheckState state)
{
    m_checkState = state;
    m_field->setShowsError(state == CheckState::error);
    m_warning->setVisible(state == CheckState::error);
    // Leaving the editing state drops the mark. Within that state, show leaves it as it is and
    // textEdited decides.
    if (state != CheckState::editing)
        m_checkMark->hide();
}

std::optional<FormAnswer> CodeEntryForm::submit()
{
    const DorvelContent &c = content();
    const QString text = m_field->text();
    if (isTransaction() && text.size() == codeLength) {
        // The typed code travels as the last member of the answer, outside the Transaction
        // parameters.
        FormAnswer answer{FormAnswer::Road::checkCode, c.textMessage, QString("1"),
                          SendMsgParamType::checkCode(P::Transaction{
                              orEmpty(c.pushOtp0018TransId), orEmpty(c.intent), orEmpty(c.secondBotIntent),
                              QString("Y"), orEmpty(c.pushOtp0018MessageId), orEmpty(c.txMsgId), c.passing()}),
                          text};
        return answer;
    }
    if (!isTransaction() && isValidEmail(text)) {
        return FormAnswer::send(c.textMessage, SendMsgParamType::modifyEmailAddress(
                                                   P::ModifyEmail{text, c.intent, c.secondBotIntent, c.passing()}));
    }
    // Reached by a code of the wrong length, such as "12345", or an address that isValidEmail
    // rejects. The empty result means that there is no answer to send and the customer can try
    // again.
    show(CheckState::error);
    m_field->clearFocus();
    emit chromeChanged();
    return std::nullopt;
}

std::optional<FormAnswer> CodeEntryForm::close(CloseButton)
{
    const DorvelContent &c = content();
    if (isTransaction()) {
        // The code form's close carries its own intent, as the bank expects.
        return FormAnswer::closedWindow(
            c.closeTextMessage,
            P::Transaction{orEmpty(c.pushOtp0018TransId), orEmpty(c.intent), QString("closeDoCheckCode"), std::nullopt,
                           orEmpty(c.pushOtp0018MessageId), orEmpty(c.txMsgId), c.closePassing()});
    }
    // Without both close intents, the e-mail form closes with no message of its own. With them,
    // the message below carries no address, whatever the field holds.
    if (!answer::hasBothCloseIntents(c))
        return FormAnswer::plainClose();
    return FormAnswer::send(c.closeTextMessage, SendMsgParamType::modifyEmailAddress(
                                                    P::ModifyEmail{std::nullopt, orEmpty(c.closeIntent),
                                                                   orEmpty(c.closeSecondBotIntent), c.closePassing()}));
}

// Both kinds build the same class, and the finished form tells them apart through kind().
const FormFamily textEntryFamily{{FormKind::Transaction, FormKind::ModifyEmail}, makeForm<CodeEntryForm>};

}  // namespace kivra
