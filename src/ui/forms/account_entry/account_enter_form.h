#pragma once

#include "content/dorvel_bank.h"
#include "services/transfer/show_bank_branch_code.h"
#include "ui/forms/form_controller.h"

namespace kivra {

class BankListView;
class Button;
class TextField;

/// The form that asks for a bank, perhaps one of its branches, and an account number (`AccountEnter`).
class AccountEnterForm : public FormController {
    Q_OBJECT

public:
    using Branch = TransferShowBankBranchCode::LinkListModel;
    static constexpr int shortestAccount = 10;
    static constexpr int longestAccount = 14;

    explicit AccountEnterForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    /// A bank is chosen, the number is long enough, and a branch is chosen where one is required.
    bool allSetup() const;

    const std::optional<DorvelBank> &selectedBank() const { return m_selectedBank; }
    const std::optional<Branch> &selectedBranch() const { return m_selectedBranch; }
    Button *bankRow() const { return m_bankRow; }
    Button *branchRow() const { return m_branchRow; }
    TextField *accountField() const { return m_accountField; }
    BankListView *bankList() const { return m_bankList; }

private:
    bool showsBranch() const { return content().ifShowBranch.value_or(QString()).contains('Y'); }
    bool isIncoming() const { return content().transferType.value_or(1) == 1; }
    int bottomHeight() const;
    void chooseBank(const DorvelBank &bank);
    void chooseBranch(const Branch &branch);
    void toggleList(bool branches);
    void closeList();
    void refreshRows();

    std::optional<DorvelBank> m_selectedBank;
    std::optional<Branch> m_selectedBranch;
    bool m_isReloadBranchData = true;
    std::optional<QList<Branch>> m_allBranchList;
    bool m_isBankFixed = false;

    QVBoxLayout *m_layout = nullptr;
    Button *m_bankRow = nullptr;
    Button *m_branchRow = nullptr;
    TextField *m_accountField = nullptr;
    BankListView *m_bankList = nullptr;
    QWidget *m_listHolder = nullptr;
};

/// Account entry: a bank and an account number.
extern const FormFamily accountEntryFamily;

}  // namespace kivra
