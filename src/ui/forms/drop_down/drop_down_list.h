#pragma once

#include "ui/kit/box.h"

class QVBoxLayout;

namespace kivra {

class Button;
class ContentScrollView;
class TextField;

/// A list that opens under a field: an optional search box over rows, one of which is chosen by a tap or a key.
class DropDownList : public Box {
    Q_OBJECT

public:
    struct Item {
        QString title;
        std::optional<QString> searchKey;  ///< What a search looks in; an item without one shows only unsearched.
    };

    explicit DropDownList(QWidget *parent = nullptr);

    /// Shows all the items, with the search box emptied.
    void setItems(QList<Item> items, bool showsSearch, const QString &searchPlaceholder = {});
    TextField *searchField() const { return m_search; }
    /// The search box when there is one, else the first row.
    void focusFirst();
    /// The titles of the rows shown.
    QStringList rowTexts() const;

signals:
    /// By the item's place in the list that was set.
    void chosen(int index);
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filter(const QString &text);

    QList<Item> m_items;
    TextField *m_search;
    ContentScrollView *m_list;
    QVBoxLayout *m_rows;
    QList<Button *> m_shown;
};

/// A bordered box that shows a choice and opens its list, with an arrow at its right end.
Button *dropDownBox();
/// Shows the choice of a drop-down box, or its placeholder, and whether it can be changed.
void setDropDownChoice(Button *box, const QString &caption, const QString &choice, const QString &placeholder = {},
                       bool isEnabled = true);
/// A caption above a field, in the margins of a form's rows.
QWidget *captioned(const QString &caption, QWidget *field);

}  // namespace kivra
