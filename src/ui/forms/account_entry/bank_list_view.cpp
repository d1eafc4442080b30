/*
 * Fills one drop-down with banks or with branches, and turns the row index that the list reports
 * into a signal carrying the whole entry. The show call made last decides which list the index is
 * looked up in and which signal goes out.
 */
#include "ui/forms/account_entry/bank_list_view.h"

namespace kivra {

BankListView::BankListView(QList<DorvelBank> banks, qint64 direction, QWidget *parent)
    : DropDownList(parent), m_banks(std::move(banks)), m_direction(direction)
{
    connect(this, &DropDownList::chosen, this, [this](int index) {
        if (m_isBranch)
            emit branchChosen(m_branches.at(index));
        else
            emit bankChosen(m_banks.at(index));
    });
}

void BankListView::showBanks()
{
    m_isBranch = false;
    QList<Item> items;
    for (const DorvelBank &bank : m_banks)
        items.append({bank.bankNo.value_or(QString()) + " " + bank.bankName.value_or(QString()), bank.bankNo});
    setItems(items, true, m_direction == 1 ? "搜尋轉入銀行代碼" : "搜尋轉出銀行代碼");
}

void BankListView::showBranches(QList<Branch> branches)
{
    // The flag, the stored branches and the rows change together, since a chosen index is looked
    // up in m_branches.
    m_isBranch = true;
    m_branches = std::move(branches);
    QList<Item> items;
    for (const Branch &branch : m_branches)
        items.append({branch.lText, branch.lAlt});
    setItems(items, true, m_direction == 1 ? "搜尋轉入分行代碼" : "搜尋轉出分行代碼");
}

}  // namespace kivra
