/*
 * Supplies the parts that list forms are put together from: a row with an optional mark, a heading
 * row, a separator and a way to empty a layout. The row's constructor sets the mark beside an
 * empty body, which the caller fills with texts. setChosen changes one row only, so a list with a
 * single choice must clear the previous row itself.
 */
#include "ui/forms/choice_lists/choice_row.h"

#include "ui/kit/image_view.h"
#include "ui/kit/label.h"

#include <QBoxLayout>

namespace kivra {

namespace {
QString markName(ChoiceRow::Mark mark, bool chosen)
{
    if (mark == ChoiceRow::Mark::checkBox)
        return chosen ? "common_checkbox_on" : "common_checkbox_off";
    return chosen ? "common_radiobox_on" : "common_radiobox_off";
}
}  // namespace

ChoiceRow::ChoiceRow(Mark mark, QWidget *parent) : Button({}, parent), m_mark(mark)
{
    setLook({palette::Text::primary, palette::white});
    // The same colours as the usual look, so setUsable(false) stops the row without changing how
    // it looks.
    setDisabledLook({palette::Text::primary, palette::white});
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(12);
    if (mark != Mark::none) {
        m_markView = new ImageView(Image::named(markName(mark, false)));
        m_markView->setFixedSize(24, 24);
        // Lets a press on the mark reach the row beneath it.
        m_markView->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_markView, 0, Qt::AlignTop);
    }
    m_body = new QVBoxLayout;
    m_body->setSpacing(4);
    row->addLayout(m_body, 1);
}

void ChoiceRow::centreMark()
{
    if (m_markView)
        layout()->setAlignment(m_markView, Qt::AlignVCenter);
}

void ChoiceRow::setChosen(bool chosen)
{
    m_isChosen = chosen;
    setAccessibleDescription(chosen ? "已選取" : "未選取");
    if (m_markView)
        m_markView->setImage(Image::named(markName(m_mark, chosen)));
}

void ChoiceRow::setUsable(bool usable)
{
    setEnabled(usable);
    setFocusPolicy(usable ? Qt::StrongFocus : Qt::NoFocus);
}

void clearRows(QLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *view = item->widget()) {
            view->hide();
            // Deletion waits for the event loop, because the row may be the one whose tap handler
            // is still running.
            view->deleteLater();
        }
        delete item;
    }
}

QWidget *separatorLine()
{
    auto *line = new Box(palette::Contents::bgGray);
    line->setFixedHeight(1);
    return line;
}

QWidget *listTitleRow(const QStringList &titles, const QList<ListColumn> &columns)
{
    auto *row = new Box(palette::Contents::window);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(listLeadingInset, 6, listTrailingInset, 6);
    layout->setSpacing(listColumnGap);
    for (qsizetype index = 0; index < titles.size(); ++index) {
        // Titles beyond the given columns get the defaults: with three titles and two columns, the
        // third stands left with stretch 1.
        const ListColumn column = index < columns.size() ? columns[index] : ListColumn{};
        Label *title = paragraph(titles[index], fonts::body2L(), palette::Text::gray1);
        title->setAlignment(column.alignment);
        title->setMinimumWidth(column.minimumWidth);
        layout->addWidget(title, column.stretch);
    }
    return row;
}

}  // namespace kivra
