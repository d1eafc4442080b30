/*
 * Shows a set of items as rows and reports the one picked by its place in that set, whatever the
 * search has hidden. `setItems()` stores the items and empties the search box, then `filter()`
 * builds the rows; typing runs `filter()` again, which throws the rows away and makes new ones for
 * the matches. `m_shown` follows the rows on screen and serves focus and `rowTexts()`. The free
 * functions make and update the box that such a list opens under.
 */
#include "ui/forms/drop_down/drop_down_list.h"

#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>
#include <QKeyEvent>

namespace kivra {

namespace {
/// Keeps the arrow at the right end of its box.
class ArrowPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The arrow is in no layout, so it is placed by hand at each resize: in a box 300 wide it
        // starts at 268 and ends at 288, 12 short of the edge. Returning false lets the box handle
        // the event too.
        if (event->type() == QEvent::Resize) {
            auto *box = static_cast<QWidget *>(watched);
            if (auto *arrow = box->findChild<QWidget *>("arrow"))
                arrow->move(box->width() - 32, (box->height() - arrow->height()) / 2);
        }
        return false;
    }
};
}  // namespace

DropDownList::DropDownList(QWidget *parent)
    : Box(palette::white, 0, parent),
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
    connect(m_search, &QLineEdit::textChanged, this, &DropDownList::filter);
}

void DropDownList::setItems(QList<Item> items, bool showsSearch, const QString &searchPlaceholder)
{
    m_items = std::move(items);
    m_search->setVisible(showsSearch);
    m_search->setPlaceholderText(searchPlaceholder);
    m_search->setAccessibleName(searchPlaceholder);
    // Signals are held back so that clearing old text does not run filter() once here and again
    // below. The visibility of the search box is set before that call because the height depends
    // on it.
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    filter({});
}

void DropDownList::filter(const QString &text)
{
    // Takes out separators and the closing stretch as well as rows; the stretch has no widget.
    // Deletion waits for the event loop, so the views are hidden at once. The layout item is not
    // owned by its widget and is deleted separately.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *view = item->widget()) {
            view->hide();
            view->deleteLater();
        }
        delete item;
    }
    m_shown.clear();
    QWidget *previous = m_search;
    for (int index = 0; index < m_items.size(); ++index) {
        const Item &item = m_items[index];
        // The match is on `searchKey`, not on the title, and respects case. Empty text lets all
        // items through.
        if (!text.isEmpty() && !(item.searchKey && item.searchKey->contains(text)))
            continue;
        auto *row = new ChoiceRow(ChoiceRow::Mark::none);
        row->layout()->setContentsMargins(12, 10, 12, 10);
        row->body()->addWidget(paragraph(item.title, fonts::bodyL()));
        row->setAccessibleName(item.title);
        // The captured index is the place in `m_items`: if a search leaves only the fifth item,
        // its row still reports 4.
        row->addTouchUpInside([this, index] { emit chosen(index); });
        m_rows->addWidget(row);
        m_rows->addWidget(separatorLine());
        setTabOrder(previous, row);  // From the search box down the list.
        previous = row;
        m_shown << row;
    }
    m_rows->addStretch();
    // As long as its rows, up to the most that the sheet gives a list.
    const int most = qRound(screen::height() * 353.0 / 667.0 * 0.75);
    // Asks for visibility relative to this list, because the list is filled while its holder is
    // still hidden and isVisible() would be false. The 8 is the layout's spacing.
    const int search = m_search->isVisibleTo(this) ? m_search->height() + 8 : 0;
    // The 16 is the top and bottom margins, and 44 keeps room for one row when nothing matches.
    // Without a search box an empty list is 60 high, with one 108; on a screen 667 high the limit
    // is 265, beyond which the rows scroll.
    setFixedHeight(qMin(most, 16 + search + qMax(m_rows->sizeHint().height(), 44)));
}

void DropDownList::focusFirst()
{
    if (m_search->isVisibleTo(this))
        m_search->setFocus(Qt::TabFocusReason);
    else if (!m_shown.isEmpty())
        m_shown.first()->setFocus(Qt::TabFocusReason);
}

QStringList DropDownList::rowTexts() const
{
    QStringList texts;
    for (const Button *row : m_shown)
        texts << row->accessibleName();
    return texts;
}

void DropDownList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit dismissed();
        return;
    }
    Box::keyPressEvent(event);
}

Button *dropDownBox()
{
    auto *box = new Button;
    box->setLook({palette::Text::primary, palette::white, palette::Contents::disable});
    box->setDisabledLook({palette::Text::primary, palette::Contents::bgGray, palette::Contents::disable});
    box->setCornerRadius(6);
    box->setTitleFont(fonts::bodyL());
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The 40 on the right is the arrow's 20, the 12 beyond it and a gap of 8.
    box->setContentsMargins(12, 0, 40, 0);
    box->setFixedHeight(TextField::standardHeight);
    box->setFocusPolicy(Qt::StrongFocus);
    auto *arrow = new ImageView(Image::named("chevron_down"), box);
    arrow->setObjectName("arrow");
    // A tap on the arrow goes through to the box beneath.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setFixedSize(20, 20);
    box->installEventFilter(new ArrowPlacer(box));
    return box;
}

void setDropDownChoice(Button *box, const QString &caption, const QString &choice, const QString &placeholder,
                       bool isEnabled)
{
    box->setTitle(choice.isEmpty() ? placeholder : choice);
    box->setTitleColor(choice.isEmpty() ? palette::Text::gray2 : palette::Text::primary);
    box->setAccessibleName(caption + " " + choice);
    box->setEnabled(isEnabled);
    box->setFocusPolicy(isEnabled ? Qt::StrongFocus : Qt::NoFocus);
    if (auto *arrow = box->findChild<QWidget *>("arrow"))
        arrow->setVisible(isEnabled);
}

QWidget *captioned(const QString &caption, QWidget *field)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(24, 16, 24, 0);
    layout->setSpacing(8);
    layout->addWidget(new Label(caption, fonts::bodyR()));
    layout->addWidget(field);
    return row;
}

}  // namespace kivra
