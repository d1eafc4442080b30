#pragma once

#include "ui/forms/drop_down/drop_down_list.h"

namespace kivra {

/// The drop-down boxes of one form and the one list that opens under whichever was tapped. A second tap on the same
/// box closes it; a tap on another moves it there.
class DropDownFields : public QObject {
    Q_OBJECT

public:
    /// The list is placed in `layout`, right under the row of the box that opens it.
    explicit DropDownFields(QVBoxLayout *layout, QObject *parent = nullptr);

    /// Makes a box with its caption, a row for the caller to place in the layout. Its number is its place among the
    /// boxes.
    QWidget *addField(const QString &caption);

    /// Opens the field's list with these titles, or closes it when it is open. A field with nothing to offer stays
    /// closed.
    void toggle(int field, const QStringList &titles, bool showsSearch = false, const QString &searchPlaceholder = {});
    void close();

    std::optional<int> openField() const { return m_open; }
    Button *field(int index) const { return m_boxes.at(index); }
    DropDownList *list() const { return m_list; }

signals:
    /// A box was tapped: the form answers with `toggle()` and the box's choices.
    void tapped(int field);
    /// By the field's number and the place of the title among those it was opened with.
    void chosen(int field, int index);

private:
    QVBoxLayout *m_layout;
    DropDownList *m_list;
    QWidget *m_holder;
    QList<Button *> m_boxes;
    QList<QWidget *> m_rows;
    std::optional<int> m_open;
};

}  // namespace kivra
