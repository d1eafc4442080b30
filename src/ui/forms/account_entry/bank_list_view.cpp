#include "ui/forms/account_entry/bank_list_view.h"

#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>
#include <QKeyEvent>

namespace kivra {

BankListView::BankListView(QList<DorvelBank> banks, qint64 direction, QWidget *parent)
    : Box(palette::white, 0, parent),
      m_banks(std::move(banks)),
      m_direction(direction),
      m_search(new TextField),
      m_list(new ContentScrollView(Qt::Vertical)),
      m_rows(new QVBoxLayout(m_list->content()))
{
    setBorder(palette::Contents::disable, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    m_search->setFixedHeight(40);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    setFixedHeight(qRound(screen::height() * 353.0 / 667.0 * 0.75));
    connect(m_search, &QLineEdit::textChanged, this, &BankListView::filter);
}

void BankListView::showBanks()
{
    m_isBranch = false;
    m_search->setPlaceholderText(m_direction == 1 ? "搜尋轉入銀行代碼" : "搜尋轉出銀行代碼");
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->clear();
    filter({});
}

void BankListView::showBranches(QList<Branch> branches)
{
    m_isBranch = true;
    m_branches = std::move(branches);
    m_search->setPlaceholderText(m_direction == 1 ? "搜尋轉入分行代碼" : "搜尋轉出分行代碼");
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->clear();
    filter({});
}

void BankListView::filter(const QString &text)
{
    QList<std::pair<QString, std::function<void()>>> rows;
    if (m_isBranch) {
        for (const Branch &branch : m_branches) {
            if (branch.lAlt.contains(text))
                rows.append({branch.lText, [this, branch] { emit branchChosen(branch); }});
        }
    } else {
        for (const DorvelBank &bank : m_banks) {
            if (text.isEmpty() || (bank.bankNo && bank.bankNo->contains(text)))
                rows.append({bank.bankNo.value_or(QString()) + " " + bank.bankName.value_or(QString()),
                             [this, bank] { emit bankChosen(bank); }});
        }
    }
    fill(rows);
}

void BankListView::fill(const QList<std::pair<QString, std::function<void()>>> &rows)
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *view = item->widget())
            view->deleteLater();
        delete item;
    }
    QWidget *previous = m_search;
    for (const auto &[text, choose] : rows) {
        auto *row = new ChoiceRow(ChoiceRow::Mark::none);
        row->setContentsMargins(0, 0, 0, 0);
        row->layout()->setContentsMargins(12, 10, 12, 10);
        row->body()->addWidget(paragraph(text, fonts::bodyL()));
        row->setAccessibleName(text);
        row->addTouchUpInside(choose);
        m_rows->addWidget(row);
        m_rows->addWidget(separatorLine());
        setTabOrder(previous, row);  // From the search field down the list.
        previous = row;
    }
    m_rows->addStretch();
}

QStringList BankListView::rowTexts() const
{
    QStringList texts;
    for (const ChoiceRow *row : m_list->content()->findChildren<ChoiceRow *>()) {
        if (m_rows->indexOf(row) >= 0)
            texts << row->accessibleName();
    }
    return texts;
}

void BankListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit dismissed();
        return;
    }
    Box::keyPressEvent(event);
}

}  // namespace kivra
