/*
 * Lays out digit fields and works on them by their place in m_fields, so the order of the addField
 * calls in buildRows is a contract: the card number is the first four fields, the month and year
 * follow it or stand first, and the CVC is last. Each field's validator decides what can be typed,
 * and its verdict, gathered by isComplete(), switches submit on. Typing moves the focus onward
 * through edited(); a whole number pasted into the first group goes through spreadCardNumber()
 * instead.
 */
#include "ui/forms/card_entry/card_entry_form.h"

#include "ui/kit/label.h"
#include "ui/kit/text_attributes.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

namespace {
constexpr int groupLength = 4;
constexpr int dateLength = 2;
constexpr int cvcLength = 3;
constexpr int cardLength = 16;

bool isDigits(const QString &text)
{
    // The whole text must match, so "12a" fails, and so does an empty text, as at least one digit
    // is needed.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern("[0-9]+"));
    return digits.match(text).hasMatch();
}

/// Refuses, whole, a change that would leave anything but digits, too many of them, or an impossible month: what
/// the field held stays.
class CardFieldValidator : public QValidator {
public:
    CardFieldValidator(int length, bool isMonth, QObject *parent)
        : QValidator(parent), m_length(length), m_isMonth(isMonth)
    {}

    State validate(QString &text, int &) const override
    {
        // Empty has to pass as unfinished, or the customer could not clear the field.
        if (text.isEmpty())
            return Intermediate;
        if (text.size() > m_length || !isDigits(text))
            return Invalid;
        if (m_isMonth) {
            // A month is typed with two digits: "0" and "1" may go on, while "5" is refused at
            // once and has to be entered as "05". Of the two-digit texts, "12" is accepted and
            // "00" and "13" are refused.
            if (text.size() == 1)
                return text == "0" || text == "1" ? Intermediate : Invalid;
            const int month = text.toInt();
            return month >= 1 && month <= 12 ? Acceptable : Invalid;
        }
        // A text that is too short may stay in the field, but hasAcceptableInput() is false for
        // it, which holds back isComplete().
        return text.size() == m_length ? Acceptable : Intermediate;
    }

private:
    int m_length;
    bool m_isMonth;
};

/// A whole card number pasted into the first group fills all four.
class CardNumberPaste : public QObject {
public:
    CardNumberPaste(std::function<bool(const QString &)> spread, QObject *parent)
        : QObject(parent), m_spread(std::move(spread))
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every event but the paste key goes on to the field untouched.
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return false;
        // True swallows the key, so the field does not paste the text a second time. False leaves
        // the paste to the field and its validator.
        return m_spread(QGuiApplication::clipboard()->text());
    }

private:
    std::function<bool(const QString &)> m_spread;
};

QWidget *titledRow(const QString &title, QLayout *fields)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(24, 16, 24, 0);
    layout->setSpacing(8);
    layout->addWidget(new Label(title, fonts::bodyR()));
    layout->addLayout(fields);
    return row;
}
}  // namespace

CardEntryForm::CardEntryForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome CardEntryForm::chrome() const
{
    FormChrome chrome;
    chrome.title = isCardData() ? "請輸入你的信用卡資訊" : "請輸入你的卡片資料";
    chrome.tableHeight = isCardData() ? OpenCardDataLayout::Height::table() : OneCardCVCLayout::Height::table();
    chrome.submitEnabled = isComplete();
    return chrome;
}

// Appends to m_fields and m_lengths together, so that one index serves both. The validator belongs
// to the field and is deleted with it.
TextField *CardEntryForm::addField(const QString &name, int length, bool isMonth)
{
    auto *field = new TextField;
    field->setAccessibleName(name);
    field->setFixedHeight(TextField::standardHeight);
    field->setAlignment(Qt::AlignCenter);
    field->setValidator(new CardFieldValidator(length, isMonth, field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    const int index = int(m_fields.size());
    m_fields << field;
    m_lengths << length;
    // textEdited is sent for the customer's edits and not for setText(), so filling the groups
    // from a paste does not move the focus group by group.
    connect(field, &QLineEdit::textEdited, this, [this, index] { edited(index); });
    return field;
}

void CardEntryForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    if (isCardData()) {
        auto *groups = new QHBoxLayout;
        groups->setSpacing(8);
        for (int group = 1; group <= cardLength / groupLength; ++group)
            groups->addWidget(addField(QString("信用卡卡號第%1組").arg(group), groupLength, false));
        // Installed while the number groups are the only fields, so first() is the first group.
        // The filter is the field's child and lives as long as it does.
        m_fields.first()->installEventFilter(
            new CardNumberPaste([this](const QString &pasted) { return spreadCardNumber(pasted); }, m_fields.first()));
        rows->addWidget(titledRow("請輸入信用卡卡號", groups));
    } else {
        auto *subTitle = new Label;
        subTitle->setAttributedText(highlightDigit(orEmpty(content().subTitle), palette::Text::primary, fonts::bodyL(),
                                                   palette::Text::primary, fonts::bodyM()));
        subTitle->setContentsMargins(24, 24, 24, 0);
        rows->addWidget(subTitle);
    }
    auto *date = new QHBoxLayout;
    date->setSpacing(8);
    date->addWidget(addField("有效期限月份", dateLength, true));
    date->addWidget(new Label("月", fonts::bodyR()));
    date->addSpacing(8);
    date->addWidget(addField("有效期限年份", dateLength, false));
    date->addWidget(new Label("年", fonts::bodyR()));
    date->addStretch();
    // Counted from the end, because the month is at index 4 after the number groups but at 0
    // without them. This has to come before the CVC is added, which would shift both places.
    m_fields[m_fields.size() - 2]->setPlaceholderText("MM");
    m_fields.last()->setPlaceholderText("YY");
    for (TextField *field : {m_fields[m_fields.size() - 2], m_fields.last()})
        field->setFixedWidth(72);
    rows->addWidget(titledRow("請輸入卡片有效期限", date));
    if (!isCardData()) {
        auto *cvc = new QHBoxLayout;
        // Added last, as submit() reads it with last().
        TextField *field = addField("卡片背面末三碼", cvcLength, false);
        field->setEchoMode(QLineEdit::Password);
        field->setFixedWidth(120);
        cvc->addWidget(field);
        cvc->addStretch();
        rows->addWidget(titledRow("卡片背面末三碼", cvc));
    }
}

void CardEntryForm::edited(int index)
{
    // A full field hands the focus on, as far as the last one.
    if (m_fields[index]->text().size() == m_lengths[index] && index + 1 < m_fields.size())
        m_fields[index + 1]->setFocus(Qt::TabFocusReason);
    // Sent on every edit, not just one that fills a field: deleting a digit must switch submit off
    // again.
    emit chromeChanged();
}

// Takes exactly 16 digits and nothing else: a number with spaces between its groups has 19
// characters, so it gets false and no field is changed.
bool CardEntryForm::spreadCardNumber(const QString &pasted)
{
    if (pasted.size() != cardLength || !isDigits(pasted))
        return false;
    // Group 2, for one, takes four characters from position 8, the ninth to the twelfth digit.
    for (int group = 0; group < cardLength / groupLength; ++group)
        m_fields[group]->setText(pasted.mid(group * groupLength, groupLength));
    // Index 4, right behind the groups, is the month. setText() sent no textEdited, so the focus
    // and the signal are seen to here.
    m_fields[cardLength / groupLength]->setFocus(Qt::TabFocusReason);
    emit chromeChanged();
    return true;
}

bool CardEntryForm::isComplete() const
{
    for (const TextField *field : m_fields) {
        if (!field->hasAcceptableInput())
            return false;
    }
    // With no fields the loop finds nothing wrong, so a form whose rows are not built has to be
    // told apart here.
    return !m_fields.isEmpty();
}

// Joins the first four fields, so it may be called for OpenCardData alone; the other kind has
// three fields, and none of them is part of a number.
QString CardEntryForm::cardNumber() const
{
    QString number;
    for (int group = 0; group < cardLength / groupLength; ++group)
        number += m_fields[group]->text();
    return number;
}

std::optional<FormAnswer> CardEntryForm::submit()
{
    // Also makes sure that the fields read by index below exist.
    if (!isComplete())
        return std::nullopt;
    const DorvelContent &c = content();
    // Counts back from the end: 6 - 2 = 4 with the number groups, and 3 - 3 = 0 where the CVC
    // follows the year.
    const qsizetype month = m_fields.size() - (isCardData() ? 2 : 3);
    const QString monthText = m_fields[month]->text();
    const QString yearText = m_fields[month + 1]->text();
    if (isCardData()) {
        return FormAnswer::send(c.textMessage, SendMsgParamType::openCardData(
                                                   P::OpenCardData{orEmpty(c.intent), orEmpty(c.secondBotIntent),
                                                                   cardNumber(), monthText, yearText, c.passing()}));
    }
    // The record takes the CVC before the month and year, though on screen it comes after them.
    return FormAnswer::send(c.textMessage, SendMsgParamType::oneCardCVC(P::OneCardCVC{
                                               orEmpty(c.intent), orEmpty(c.secondBotIntent), m_fields.last()->text(),
                                               monthText, yearText, c.passing()}));
}

std::optional<FormAnswer> CardEntryForm::close(CloseButton)
{
    const DorvelContent &c = content();
    if (!answer::hasBothCloseIntents(c))
        return FormAnswer::plainClose();
    const QString ci = orEmpty(c.closeIntent);
    const QString cs = orEmpty(c.closeSecondBotIntent);
    // The closing answer has the same record type as a submitted one, but its card fields are left
    // unset, whatever has been typed.
    if (isCardData()) {
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::openCardData(P::OpenCardData{ci, cs, std::nullopt, std::nullopt,
                                                                               std::nullopt, c.closePassing()}));
    }
    return FormAnswer::send(c.closeTextMessage,
                            SendMsgParamType::oneCardCVC(
                                P::OneCardCVC{ci, cs, std::nullopt, std::nullopt, std::nullopt, c.closePassing()}));
}

const FormFamily cardEntryFamily{{FormKind::OpenCardData, FormKind::OneCardCVC}, makeForm<CardEntryForm>};

}  // namespace kivra
