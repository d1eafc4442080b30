#pragma once

#include "ui/input/menu_plan.h"
#include "ui/kit/recycling_list.h"

namespace kivra {

/// The assistant's menu: pills or suggestion rows, laid out and sized from one menu type. It never changes: to show
/// other choices, build another. What it reports is what its delegate hears.
class KivraMenuView : public Box, private RecyclingList::Source {
    Q_OBJECT

public:
    explicit KivraMenuView(const MenuType &menuType, QWidget *parent = nullptr);

    const MenuType &menuType() const { return m_menuType; }
    const MenuPlan &plan() const { return m_plan; }

    /// The list that holds the items, or null for a menu whose items stand still.
    RecyclingList *collectionView() const { return m_collectionView; }

    QSize sizeHint() const override { return m_plan.size; }
    QSize minimumSizeHint() const override { return {0, m_plan.size.height()}; }

protected:
    /// Tab goes through the items as they are read, then leaves the menu.
    bool focusNextPrevChild(bool next) override;

signals:
    /// A pill of a link was tapped.
    void didSelectLinkList(const DorvelLinkList &link);

    /// A suggestion was tapped: the whole suggestion, not what was typed.
    void didSelectAutoComplete(const QString &suggestion);

private:
    int lengthOfRow(RowId row) override;
    QWidget *cellForRow(RecyclingList &list, RowId row) override;

    QWidget *fill(QWidget *cell, const MenuItem &item, int row);
    void choose(int row);

    MenuType m_menuType;
    MenuPlan m_plan;
    RecyclingList *m_collectionView = nullptr;
};

}  // namespace kivra
