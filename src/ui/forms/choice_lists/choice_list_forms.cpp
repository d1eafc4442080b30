/*
 * Shows the entries of the content as rows of which one can be chosen, and answers with the entry
 * behind the chosen row. buildRows makes the rows in the order of the data, choose() keeps the
 * index of the tapped one in m_chosen, and chrome() enables submit once there is one. submit()
 * looks that index up again, in m_accounts for the account kinds or in the content's dataList for
 * the others, so rows and data must stay in step. Each kind that answers does so with its own
 * message record.
 */
#include "ui/forms/choice_lists/choice_list_forms.h"

#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;
using Kind = ViewType::Kind;

namespace {

constexpr int accountHeaderHeight = 32;
constexpr int selectAccountHeaderHeight = 72;
constexpr int agreedHeaderHeight = 72;

/// An account can be chosen only when the bank says, in so many words, that it is not disabled.
bool isUsable(const DorvelAccount &account)
{
    return account.disable.has_value() && !*account.disable;
}

ChoiceRow *accountRow(const DorvelAccount &account)
{
    auto *row = new ChoiceRow(ChoiceRow::Mark::radio);
    row->body()->addWidget(
        new Label(account.accountNumber.value_or(QString()), fonts::footNoteR(), palette::Text::btGreen));
    row->body()->addWidget(new Label(account.productName.value_or(QString()), fonts::bodyL()));
    const QString balance = account.availableBalance.value_or(QString());
    // A missing flag counts as not enough money, so the balance turns to the error colour.
    const bool moneyOK = account.cMoneyOK.value_or(false);
    auto *balanceLabel = paragraph(balance, fonts::bodyL(), moneyOK ? palette::Text::primary : palette::Text::error);
    if (!isUsable(account)) {
        // On a disabled account the balance itself goes back to the primary colour, and the reason
        // stands under it in the error colour. The reason needs both a text and a money flag that
        // is not true.
        AttributedText runs{{balance, fonts::bodyL(), palette::Text::primary}};
        if (!moneyOK && !orEmpty(account.cDesc).isEmpty())
            runs.append({"\n" + *account.cDesc, fonts::footNoteR(), palette::Text::error});
        balanceLabel->setAttributedText(runs);
    }
    row->body()->addWidget(balanceLabel);
    // Put together after the balance label has got its last text, so that a reason added above can
    // be part of the spoken name.
    row->setAccessibleName(QStringList{account.productName.value_or(QString()),
                                       account.accountNumber.value_or(QString()), balanceLabel->text()}
                               .join(" "));
    row->setUsable(isUsable(account));
    return row;
}

ChoiceRow *transactionTypeRow(const DorvelDataList &entry)
{
    // The mark is a check box, yet choose() unmarks the other rows, so one type at most is chosen
    // here too.
    auto *row = new ChoiceRow(ChoiceRow::Mark::checkBox);
    const QString title = entry.remitName.value_or(QString());
    row->body()->addWidget(paragraph(title, fonts::bodyL()));
    row->setAccessibleName(title);
    return row;
}

ChoiceRow *ownAccountRow(const DorvelDataList &entry)
{
    auto *row = new ChoiceRow(ChoiceRow::Mark::radio);
    auto *columns = new QHBoxLayout;
    const QString name = entry.accountName.value_or(QString());
    const QString number = entry.accountNum.value_or(QString());
    // On a narrow screen the number keeps its whole line and a long name takes a second one.
    auto *numberLabel = new Label(number, fonts::bodyL());
    numberLabel->setMinimumWidth(numberLabel->sizeHint().width());
    columns->setSpacing(listColumnGap);
    columns->addWidget(paragraph(name, fonts::bodyL()), 1);
    columns->addWidget(numberLabel, 1);
    row->body()->addLayout(columns);
    row->setAccessibleName(name + " " + number);
    return row;
}

ChoiceRow *payeeRow(const DorvelAccount &account)
{
    auto *row = new ChoiceRow(ChoiceRow::Mark::radio);
    // The bank's name stands in when the nickname is missing; a nickname that is present but empty
    // is shown as it is.
    const QString name = account.nickName.value_or(account.toBankname.value_or(QString()));
    // trimmed() takes off the space that join() leaves when the number or the name is empty.
    const QString bank =
        QStringList{account.toBankno.value_or(QString()), account.toBankname.value_or(QString())}.join(" ").trimmed();
    row->body()->addWidget(new Label(name, fonts::bodyL()));
    row->body()->addWidget(new Label(bank, fonts::footNoteR(), palette::Text::gray1));
    row->body()->addWidget(new Label(account.toActno.value_or(QString()), fonts::footNoteR(), palette::Text::btGreen));
    row->setAccessibleName(QStringList{name, account.toActno.value_or(QString())}.join(" "));
    return row;
}

QWidget *sectionTitle(const QString &text)
{
    auto *title = new Box(palette::Contents::window);
    auto *layout = new QHBoxLayout(title);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->addWidget(new Label(text, fonts::body2M(), palette::Text::gray1));
    return title;
}

/// The plan table's columns: the count is short, and the amount's heading is the longest.
const QStringList &planTitles()
{
    static const QStringList titles{"期數", "每期分期利率", "每期本金(不含利息)"};
    return titles;
}

/// The columns of the plan table on a sheet of that width. The count keeps the room of its widest value, and the
/// amount's heading keeps its whole line on every phone, as the account list keeps its numbers: its column, and the
/// amounts below it, take that room from the others. The rate's heading keeps one line too where the sheet leaves
/// room for both at the headings' size; on a phone 320 or 330 wide it does not, and the heading takes two lines.
QList<ListColumn> planColumns(int sheetWidth, const QList<DorvelDataList> &plans)
{
    // Measures with a throwaway label, in the font taken for the headings.
    const auto widthOf = [](const QString &title) { return Label(title, fonts::body2L()).sizeHint().width(); };
    int values = 0;
    // Measures the same text in the same font as planRow() shows. A change to one has to be made
    // in the other, or the counts may no longer fit.
    for (const DorvelDataList &row : plans)
        values =
            std::max(values, Label(row.plan.instNum.value_or(QString()) + "期", fonts::bodyL()).sizeHint().width());
    const int count = std::max(values, widthOf(planTitles()[0]));
    // What the rate and the amount can share, once both insets, the two gaps between three columns
    // and the count are taken off.
    const int room = sheetWidth - listLeadingInset - listTrailingInset - 2 * listColumnGap - count;
    const int rate = widthOf(planTitles()[1]);
    const int amount = widthOf(planTitles()[2]);
    // With 200 of room and headings of 90 and 120, the sum 210 is too much: the rate gets a
    // minimum of 0 and gives way, while the amount keeps its 120. At 210 of room both keep their
    // width.
    return {
        {2, Qt::AlignHCenter, count}, {3, Qt::AlignLeft, rate + amount <= room ? rate : 0}, {4, Qt::AlignLeft, amount}};
}

ChoiceRow *planRow(const InstallmentPlan &plan, const QList<ListColumn> &columns)
{
    auto *row = new ChoiceRow(ChoiceRow::Mark::radio);
    auto *layout = new QHBoxLayout;
    layout->setSpacing(listColumnGap);
    const QString count = plan.instNum.value_or(QString()) + "期";
    // In the order of planTitles() and of the columns, as one index serves the texts and their
    // column settings.
    const QStringList values{count, plan.rate.value_or(QString()), plan.amount.value_or(QString())};
    for (qsizetype index = 0; index < values.size(); ++index) {
        auto *value = new Label(values[index], fonts::bodyL());
        value->setAlignment(columns[index].alignment);
        value->setMinimumWidth(columns[index].minimumWidth);
        layout->addWidget(value, columns[index].stretch);
    }
    row->body()->addLayout(layout);
    row->setAccessibleName(
        QStringList{count, plan.rate.value_or(QString()), plan.amount.value_or(QString())}.join(" "));
    return row;
}

/// The amount to pay in instalments, under the text that explains it.
QWidget *installmentHeader(const DorvelContent &content)
{
    auto *label = new Label;
    label->setAlignment(Qt::AlignHCenter)->setLines(0);
    // The line break in the second run puts the unit and the amount on a line of their own, below
    // the explanation. A missing text becomes an empty one, so that line is there in any case.
    label->setAttributedText(
        {{orEmpty(content.annoText), fonts::bodyM(), palette::Text::primary, Qt::AlignHCenter, 0},
         {"\n" + orEmpty(content.unit) + " ", fonts::bodyM(), palette::Text::primary, Qt::AlignHCenter, 0},
         {orEmpty(content.amount), fonts::h1(), palette::Text::primary, Qt::AlignHCenter, 0}});
    label->setFixedHeight(InstallmentLayout::Height::header);
    label->setContentsMargins(24, 8, 24, 8);
    return label;
}

QWidget *headerLabel(const QString &text, int height)
{
    auto *label = new Label(text, fonts::bodyL());
    label->setLines(2);  // The header's room takes a second line where the sheet is narrow.
    label->setContentsMargins(24, 0, 24, 0);
    label->setFixedHeight(height);
    return label;
}

}  // namespace

ChoiceListForm::ChoiceListForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome ChoiceListForm::chrome() const
{
    FormChrome chrome;
    // SimilarAccount makes no rows to choose from, so its submit button stays off.
    chrome.submitEnabled = m_chosen.has_value();
    switch (kind()) {
    case Kind::AccountList:
        // This kind takes both its title and its button text from the content; either is empty
        // when the content lacks it.
        chrome.title = orEmpty(content().title);
        chrome.submitTitle = orEmpty(content().submitBtnText);
        break;
    case Kind::TransactionType:
        chrome.title = "交易性質";
        break;
    case Kind::AgreedAccount:
        chrome.title = "約定/常用帳戶";
        break;
    case Kind::SimilarAccount:
        chrome.title = "相似帳戶";
        break;
    case Kind::Installment:
        chrome.title = orEmpty(content().annoTitle);
        // The notice needs a taller bottom, and the table height comes from the layout made for
        // this kind.
        chrome.tableHeight = InstallmentLayout::Height::table();
        chrome.bottomHeight = CustomTableLayout::bottomHaveNoticeHeight;
        chrome.notice = orEmpty(content().text);
        break;
    default:
        chrome.title = "帳號清單";
        break;
    }
    return chrome;
}

// A case that ends in break leaves its rows in m_rows for the loop at the end, which places and
// connects them. A case that ends in return has placed what it needs, and must not reach that
// loop, which would add its rows again.
void ChoiceListForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    switch (kind()) {
    case Kind::AccountList: {
        rows->addSpacing(accountHeaderHeight);
        // Kept as a member so that submit() can look the chosen index up in the very list the rows
        // were made from.
        m_accounts = content().accountList.value_or(QList<DorvelAccount>());
        for (const DorvelAccount &account : m_accounts)
            m_rows << accountRow(account);
        break;
    }
    case Kind::AgreedAccount: {
        rows->addWidget(headerLabel("請選擇你的收款人：", agreedHeaderHeight));
        // The sections appear in this order: the customer's own accounts, the agreed ones, then
        // the frequently used ones.
        const QList<std::pair<QString, std::optional<QList<DorvelAccount>>>> sections{
            {"本人東瑞帳號", content().accountListID},
            {"約定帳號", content().accountListTransfer},
            {"常用帳號", content().accountListCommon}};
        for (const auto &[title, accounts] : sections) {
            // A section without accounts leaves out its title as well.
            if (!accounts || accounts->isEmpty())
                continue;
            rows->addWidget(sectionTitle(title));
            for (const DorvelAccount &account : *accounts) {
                auto *row = payeeRow(account);
                // Accounts and rows grow together across the sections, so one index runs through
                // all of them: after two own accounts, the first agreed one has index 2.
                m_accounts << account;
                m_rows << row;
                rows->addWidget(row);
                rows->addWidget(separatorLine());
                // Taken after the append, so it is this row's own place, and captured by value, so
                // it stays so while more rows are added.
                const int index = int(m_rows.size()) - 1;
                row->addTouchUpInside([this, index] { choose(index); });
            }
        }
        return;
    }
    case Kind::SimilarAccount:
        // This kind shows its heading alone. With nothing to choose, submit() gives no answer for
        // it.
        rows->addWidget(headerLabel("奇芙幫你找到符合的帳戶，請選擇你的收款人：", agreedHeaderHeight));
        return;
    case Kind::TransactionType:
        for (const DorvelDataList &entry : content().dataList.value_or(QList<DorvelDataList>()))
            m_rows << transactionTypeRow(entry);
        break;
    case Kind::Installment: {
        // Without a list the sheet stays empty, even of its header; an empty list still gets the
        // header and the column titles.
        if (!content().dataList)
            return;
        rows->addWidget(installmentHeader(content()));
        // Worked out once over all the plans, as the titles and every row must share the same
        // widths to line up.
        const QList<ListColumn> columns = planColumns(screen::width(), *content().dataList);
        rows->addWidget(listTitleRow(planTitles(), columns));
        for (const DorvelDataList &row : *content().dataList)
            m_rows << planRow(row.plan, columns);
        break;
    }
    default:
        if (!content().dataList)
            return;
        rows->addWidget(headerLabel(orEmpty(content().subTitle), selectAccountHeaderHeight));
        // The heading of the numbers stands over them even where the widest number takes more than half the row.
        int widestNumber = 0;
        for (const DorvelDataList &entry : *content().dataList)
            widestNumber =
                std::max(widestNumber, Label(entry.accountNum.value_or(QString()), fonts::bodyL()).sizeHint().width());
        // The name column keeps the default settings; the number column is held at least as wide
        // as the widest number.
        rows->addWidget(listTitleRow({"帳戶名稱", "帳號"}, {{}, {.minimumWidth = widestNumber}}));
        for (const DorvelDataList &entry : *content().dataList)
            m_rows << ownAccountRow(entry);
        break;
    }
    // The index is captured by value: each row must report its own place and not where the loop
    // ended.
    for (int index = 0; index < m_rows.size(); ++index) {
        rows->addWidget(m_rows[index]);
        rows->addWidget(separatorLine());
        m_rows[index]->addTouchUpInside([this, index] { choose(index); });
    }
}

void ChoiceListForm::choose(int index)
{
    m_chosen = index;
    // Goes through all the rows, so the one chosen before loses its mark. A second tap on the
    // chosen row leaves it chosen.
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row]->setChosen(row == index);
    emit chromeChanged();
}

std::optional<FormAnswer> ChoiceListForm::submit()
{
    const DorvelContent &c = content();
    switch (kind()) {
    case Kind::SimilarAccount:
        return std::nullopt;
    case Kind::Installment: {
        P::Installment record;
        record.intent = c.intent;
        record.secondBotIntent = c.secondBotIntent;
        // The index is checked against the list before use. With no valid choice the record goes
        // out with its plan as constructed.
        if (m_chosen && c.dataList && *m_chosen < c.dataList->size())
            record.plan = c.dataList->at(*m_chosen).plan;
        record.passing = c.passing();
        return FormAnswer::send(c.textMessage, SendMsgParamType::installment(record));
    }
    case Kind::AgreedAccount: {
        // m_accounts holds the sections end to end, so the index finds the payee without knowing
        // its section.
        const QString account = m_chosen ? orEmpty(m_accounts[*m_chosen].toActno) : QString();
        return FormAnswer::send(c.textMessage, SendMsgParamType::availableBalance(P::RelativeOfAccounts{
                                                   orEmpty(c.intent), orEmpty(c.secondBotIntent), account, std::nullopt,
                                                   std::nullopt, std::nullopt, c.passing()}));
    }
    case Kind::AccountList: {
        const QString account = m_chosen ? orEmpty(m_accounts[*m_chosen].accountNumber) : QString();
        // A text stands ready here for content without a message; the other kinds pass theirs on
        // as it is, even when missing.
        return FormAnswer::send(c.textMessage.value_or("(送出轉出帳號)"),
                                SendMsgParamType::accountOut(P::AccountList{
                                    orEmpty(c.intent), orEmpty(c.secondBotIntent), account, c.passing()}));
    }
    case Kind::TransactionType: {
        // A local copy, to which entry refers below; it has to live until the answer is built.
        const QList<DorvelDataList> entries = c.dataList.value_or(QList<DorvelDataList>());
        // Without a valid choice nothing is sent, whereas the account kinds and the instalments
        // answer with blank values.
        if (!m_chosen || *m_chosen >= entries.size())
            return std::nullopt;
        const DorvelDataList &entry = entries[*m_chosen];
        return FormAnswer::send(c.textMessage, SendMsgParamType::transactionType(P::TransactionType{
                                                   entry.hasSubRemit, entry.remitCode, entry.remitName, c.intent,
                                                   c.secondBotIntent, std::nullopt, c.passing()}));
    }
    default: {
        // Stays unset without a valid choice, and the account number and name are then sent as
        // missing, not as empty texts.
        std::optional<DorvelDataList> entry;
        if (m_chosen && c.dataList && *m_chosen < c.dataList->size())
            entry = c.dataList->at(*m_chosen);
        return FormAnswer::send(
            c.textMessage, SendMsgParamType::selectAccount(
                               P::SelectAccount{c.intent, c.secondBotIntent, entry ? entry->accountNum : std::nullopt,
                                                entry ? entry->accountName : std::nullopt, c.passing()}));
    }
    }
}

std::optional<FormAnswer> ChoiceListForm::close(CloseButton)
{
    const DorvelContent &c = content();
    // SimilarAccount closes without a message whatever intents it has; the others do so when one
    // of the two close intents is lacking.
    if (!answer::hasBothCloseIntents(c) || kind() == Kind::SimilarAccount)
        return FormAnswer::plainClose();
    const QString ci = orEmpty(c.closeIntent);
    const QString cs = orEmpty(c.closeSecondBotIntent);
    // The closing answers use the same record types as submit(), but with the close intents and
    // without the chosen entry, even if a row is marked.
    switch (kind()) {
    case Kind::AccountList:
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::accountOut(P::AccountList{ci, cs, QString(), c.closePassing()}));
    case Kind::Installment: {
        // The plan is left as constructed, so a marked plan does not go out with the closing
        // message.
        P::Installment record;
        record.intent = ci;
        record.secondBotIntent = cs;
        record.passing = c.closePassing();
        return FormAnswer::send(c.closeTextMessage, SendMsgParamType::installment(record));
    }
    case Kind::AgreedAccount:
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::availableBalance(P::RelativeOfAccounts{
                                    ci, cs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, c.closePassing()}));
    case Kind::TransactionType:
        // closeKey travels in the place that submit() leaves unset.
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::transactionType(P::TransactionType{
                                    std::nullopt, std::nullopt, std::nullopt, ci, cs, c.closeKey, c.closePassing()}));
    default:
        return FormAnswer::send(c.closeTextMessage, SendMsgParamType::selectAccount(P::SelectAccount{
                                                        ci, cs, std::nullopt, std::nullopt, c.closePassing()}));
    }
}

// SelectMyAccount has no case of its own in the switches above: their default branches are written
// for it, so a kind added here would be treated as that one until it gets its own cases.
const FormFamily choiceListsFamily{{FormKind::AccountList, FormKind::TransactionType, FormKind::SelectMyAccount,
                                    FormKind::AgreedAccount, FormKind::SimilarAccount, FormKind::Installment},
                                   makeForm<ChoiceListForm>};

}  // namespace kivra
