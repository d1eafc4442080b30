#include "ui/forms/account_entry/account_enter_form.h"

#include "conversation/form_services.h"
#include "settings/settings.h"
#include "ui/forms/account_entry/bank_list_view.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

AccountEnterForm::AccountEnterForm(ViewType viewType) : FormController(std::move(viewType))
{
    if (content().isFixedDorvelbkCode.value_or(false)) {
        for (const DorvelBank &bank : content().bankList.value_or(QList<DorvelBank>())) {
            if (bank.bankNo && *bank.bankNo == deployment().ownBankCode) {
                m_selectedBank = bank;
                m_isBankFixed = true;
                break;
            }
        }
    }
}

int AccountEnterForm::bottomHeight() const
{
    return content().transferType == 1 ? CustomTableLayout::bottomHeight : CustomTableLayout::bottomHaveNoticeHeight;
}

FormChrome AccountEnterForm::chrome() const
{
    FormChrome chrome;
    const bool incoming = isIncoming();
    if (!incoming)
        chrome.title = "請輸入帳號資訊";
    else if (content().ifShowBranch && showsBranch())
        chrome.title = "請輸入要轉入的帳號資訊";
    else
        chrome.title = "請輸入轉入帳號";
    chrome.bottomHeight = bottomHeight();
    chrome.tableHeight = CustomTableLayout::generalTotalHeight() - CustomTableLayout::titleHeight - bottomHeight();
    if (content().transferType != 1)
        chrome.remind = orEmpty(content().remindText);
    chrome.submitEnabled = allSetup();
    return chrome;
}

void AccountEnterForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    m_layout = rows;
    const QStringList titles = AccountEnterLayout::Text::textList(isIncoming() ? 1 : 2, showsBranch());
    m_bankList = new BankListView(content().bankList.value_or(QList<DorvelBank>()), isIncoming() ? 1 : 2);
    m_listHolder = new QWidget;
    auto *holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(24, 4, 24, 0);
    holder->addWidget(m_bankList, 0, Qt::AlignTop);
    m_listHolder->hide();

    m_bankRow = dropDownBox();
    rows->addWidget(captioned(titles[0], m_bankRow));
    m_bankRow->addTouchUpInside([this] { toggleList(false); });
    if (showsBranch()) {
        m_branchRow = dropDownBox();
        rows->addWidget(captioned(titles[1], m_branchRow));
        m_branchRow->addTouchUpInside([this] { toggleList(true); });
    }

    m_accountField =
        new TextField(isIncoming() ? "請輸入銀行帳號/手機號碼 (10-14位數字)" : "請輸入銀行帳號 (10-14位數字)");
    m_accountField->setAccessibleName(titles.last());
    m_accountField->setFixedHeight(TextField::standardHeight);
    m_accountField->setDigitsOnly(longestAccount);
    rows->addWidget(captioned(titles.last(), m_accountField));
    rows->insertWidget(1, m_listHolder);

    connect(m_accountField, &QLineEdit::textChanged, this, &FormController::chromeChanged);
    connect(m_accountField, &TextField::editingBegan, this, &AccountEnterForm::closeList);
    connect(m_bankList, &BankListView::bankChosen, this, &AccountEnterForm::chooseBank);
    connect(m_bankList, &BankListView::branchChosen, this, &AccountEnterForm::chooseBranch);
    connect(m_bankList, &BankListView::dismissed, this, &AccountEnterForm::closeList);
    refreshRows();
}

void AccountEnterForm::refreshRows()
{
    const QStringList titles = AccountEnterLayout::Text::textList(isIncoming() ? 1 : 2, showsBranch());
    QString bank = m_selectedBank ? orEmpty(m_selectedBank->displayLabel) : QString();
    if (m_isBankFixed && !m_selectedBank->displayLabel)
        bank = deployment().ownBankCode + " 東瑞聯信銀行";
    // Only the bank row is locked to the bank's own code: its branches can still be chosen.
    setDropDownChoice(m_bankRow, titles[0], bank, "請選擇銀行", !m_isBankFixed);
    if (m_branchRow)
        setDropDownChoice(m_branchRow, titles[1], m_selectedBranch ? m_selectedBranch->lText : QString(),
                          m_selectedBank || m_isBankFixed ? "請選擇分行" : "請先選擇銀行");
    emit chromeChanged();
}

void AccountEnterForm::toggleList(bool branches)
{
    if (m_bankList->isVisible() && m_bankList->isBranch() == branches) {
        closeList();
        return;
    }
    QWidget *row = branches ? m_branchRow : m_bankRow;
    m_layout->removeWidget(m_listHolder);
    m_layout->insertWidget(m_layout->indexOf(row->parentWidget()) + 1, m_listHolder);
    if (!branches) {
        m_bankList->showBanks();
    } else if (m_isReloadBranchData || !m_allBranchList) {
        if (!m_selectedBank)
            return;
        const QString bankNo = orEmpty(m_selectedBank->bankNo);
        if (!services())
            return;
        services()->requestShowBankBranchCode(bankNo, this, [this, bankNo](const QList<Branch> &found) {
            // A reply for a bank that is no longer the chosen one is of no use.
            if (!m_selectedBank || orEmpty(m_selectedBank->bankNo) != bankNo)
                return;
            m_isReloadBranchData = false;
            m_allBranchList = found;
            m_bankList->showBranches(found);
            m_listHolder->show();
            m_bankList->focusFirst();
        });
        return;
    } else {
        m_bankList->showBranches(*m_allBranchList);
    }
    m_listHolder->show();
    m_bankList->focusFirst();
}

void AccountEnterForm::closeList()
{
    if (!m_bankList->isVisible())
        return;
    const bool wasBranch = m_bankList->isBranch();
    m_listHolder->hide();
    if (QWidget *row = wasBranch ? m_branchRow : m_bankRow; row && row->isEnabled())
        row->setFocus();
}

void AccountEnterForm::chooseBank(const DorvelBank &bank)
{
    if (bank.bankNo != (m_selectedBank ? m_selectedBank->bankNo : std::nullopt)) {
        m_isReloadBranchData = true;
        m_selectedBranch.reset();
        m_allBranchList.reset();
    }
    m_selectedBank = bank;
    closeList();
    refreshRows();
}

void AccountEnterForm::chooseBranch(const Branch &branch)
{
    m_selectedBranch = branch;
    closeList();
    refreshRows();
}

bool AccountEnterForm::allSetup() const
{
    // The number on screen counts, also while it is being typed.
    const QString account = m_accountField ? m_accountField->text() : QString();
    if (!m_selectedBank || account.size() < shortestAccount)
        return false;
    if (content().ifShowBranch == "Y")
        return m_selectedBranch.has_value();
    return true;
}

std::optional<FormAnswer> AccountEnterForm::submit()
{
    if (!allSetup())
        return std::nullopt;
    const DorvelContent &c = content();
    const bool sendsBranch = showsBranch() && m_selectedBranch;
    return FormAnswer::send(c.textMessage,
                            SendMsgParamType::accountEnter(P::RelativeOfAccounts{
                                c.intent, c.secondBotIntent, m_accountField->text(), m_selectedBank->bankNo,
                                sendsBranch ? std::optional(m_selectedBranch->lAlt) : std::nullopt,
                                sendsBranch ? std::optional(m_selectedBranch->lText) : std::nullopt, c.passing()}));
}

std::optional<FormAnswer> AccountEnterForm::close(CloseButton)
{
    const DorvelContent &c = content();
    if (!answer::hasBothCloseIntents(c))
        return FormAnswer::plainClose();
    return FormAnswer::send(c.closeTextMessage.value_or("取消輸入銀行帳戶資料"),
                            SendMsgParamType::accountEnter(P::RelativeOfAccounts{
                                orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent), std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, c.closePassing()}));
}

const FormFamily accountEntryFamily{{FormKind::AccountEnter}, makeForm<AccountEnterForm>};

}  // namespace kivra
