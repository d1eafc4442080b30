/*
 * One list serves all the boxes: its holder is moved through the layout to stand under the row
 * that was opened. A tap only emits `tapped`; the form answers with `toggle()`, which fills the
 * list, moves the holder and records the field in `m_open`. A pick closes the list and comes back
 * as `chosen`, with the field's number beside the item's.
 */
#include "ui/forms/drop_down/drop_down_fields.h"

#include "ui/kit/button.h"
#include "ui/kit/scroll_view.h"

#include <QBoxLayout>

namespace kivra {

DropDownFields::DropDownFields(QVBoxLayout *layout, QObject *parent)
    : QObject(parent), m_layout(layout), m_list(new DropDownList), m_holder(new QWidget)
{
    auto *holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(24, 4, 24, 0);
    holder->addWidget(m_list, 0, Qt::AlignTop);
    m_holder->hide();
    m_layout->addWidget(m_holder);
    connect(m_list, &DropDownList::chosen, this, [this](int index) {
        // The number is copied out first, since close() empties `m_open`.
        if (const std::optional<int> field = m_open) {
            close();
            emit chosen(*field, index);
        }
    });
    connect(m_list, &DropDownList::dismissed, this, &DropDownFields::close);
}

QWidget *DropDownFields::addField(const QString &caption)
{
    Button *box = dropDownBox();
    const int field = int(m_boxes.size());
    m_boxes << box;
    m_rows << captioned(caption, box);
    box->addTouchUpInside([this, field] { emit tapped(field); });
    return m_rows.last();
}

void DropDownFields::toggle(int field, const QStringList &titles, bool showsSearch, const QString &searchPlaceholder)
{
    // Read before close(), which would make a second tap look like a first.
    const bool wasOpen = m_open == field;
    close();
    if (wasOpen || titles.isEmpty())
        return;
    QList<DropDownList::Item> items;
    for (const QString &title : titles)
        items.append({title, title});
    m_list->setItems(items, showsSearch, searchPlaceholder);
    m_layout->removeWidget(m_holder);
    // The index is taken after the holder is out. With the holder between rows A and B, B moves
    // from 2 to 1, and the holder goes in at 2.
    m_layout->insertWidget(m_layout->indexOf(m_rows[field]) + 1, m_holder);
    m_holder->show();
    m_open = field;
    m_list->focusFirst();
    // The field's row goes to the top of the sheet, so that its list opens in sight below it.
    for (QWidget *around = m_rows[field]->parentWidget(); around; around = around->parentWidget()) {
        if (auto *scroller = qobject_cast<ScrollView *>(around)) {
            scroller->scrollToStartOf(m_rows[field], true);
            break;
        }
    }
}

void DropDownFields::close()
{
    if (!m_open)
        return;
    const int was = *m_open;
    m_open.reset();
    m_holder->hide();
    m_boxes[was]->setFocus();
}

}  // namespace kivra
