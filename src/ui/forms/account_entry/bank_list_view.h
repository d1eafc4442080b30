#pragma once

#include "content/dorvel_bank.h"
#include "services/transfer/show_bank_branch_code.h"
#include "ui/kit/box.h"

class QVBoxLayout;

namespace kivra {

class ContentScrollView;
class TextField;

/// The searchable list under a bank or branch row: a search field over the banks (code and name) or the branches.
class BankListView : public Box {
    Q_OBJECT

public:
    using Branch = TransferShowBankBranchCode::LinkListModel;

    /// Direction 1 is money coming in.
    BankListView(QList<DorvelBank> banks, qint64 direction, QWidget *parent = nullptr);

    /// Shows the banks, or the branches when there are some; the search starts empty.
    void showBanks();
    void showBranches(QList<Branch> branches);
    bool isBranch() const { return m_isBranch; }
    TextField *searchField() const { return m_search; }
    /// The texts of the rows shown.
    QStringList rowTexts() const;

signals:
    void bankChosen(const DorvelBank &bank);
    void branchChosen(const Branch &branch);
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filter(const QString &text);
    void fill(const QList<std::pair<QString, std::function<void()>>> &rows);

    QList<DorvelBank> m_banks;
    QList<Branch> m_branches;
    qint64 m_direction;
    bool m_isBranch = false;
    TextField *m_search;
    ContentScrollView *m_list;
    QVBoxLayout *m_rows;
};

}  // namespace kivra
