#pragma once

#include "content/dorvel_bank.h"
#include "services/transfer/show_bank_branch_code.h"
#include "ui/forms/drop_down/drop_down_list.h"

namespace kivra {

/// The searchable list under a bank or branch row: the banks by code and name, searched by code, or the branches,
/// searched by branch code.
class BankListView : public DropDownList {
    Q_OBJECT

public:
    using Branch = TransferShowBankBranchCode::LinkListModel;

    /// Direction 1 is money coming in.
    BankListView(QList<DorvelBank> banks, qint64 direction, QWidget *parent = nullptr);

    void showBanks();
    void showBranches(QList<Branch> branches);
    bool isBranch() const { return m_isBranch; }

signals:
    void bankChosen(const DorvelBank &bank);
    void branchChosen(const Branch &branch);

private:
    QList<DorvelBank> m_banks;
    QList<Branch> m_branches;
    qint64 m_direction;
    bool m_isBranch = false;
};

}  // namespace kivra
