/*
 * Shows a fixed set of intents as checkable rows on a shadowed panel inside an overlay. An
 * option's index in the array is also its row number, which ties together the cell, the mark and
 * the emitted intent. A tap marks the row, reports its intent, dismisses the overlay and, after a
 * delay, takes the mark away.
 */
#include "ui/input/option_list_view.h"

#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

namespace kivra {

namespace {

/// Below a navigation bar, which here has no status bar above it.
constexpr int navigationBarBottom = 44;
constexpr int separatorHeight = 2;
constexpr double separatorShare = 343.0 / 375.0;

/// One option: an icon, a title and, but for the last, a line below.
class OptionListCell : public Button {
public:
    OptionListCell(const OptionListView::Option &option, bool isLast)
        : m_separateLine(isLast ? nullptr : new Box(palette::Contents::bgGray, 0, this))
    {
        setAccessibleName(option.title);
        setCheckedLook({.fill = palette::Contents::window});
        setFixedHeight(OptionListView::cellHeight);
        ImageView *iconImageView = kivra::icon(option.icon, {24, 24});
        Label *titleLabel = paragraph(option.title, fonts::bodyR());
        // Icon and title let the mouse through, so a press on them lands on the button and the
        // whole row can be tapped.
        for (QWidget *part : {static_cast<QWidget *>(iconImageView), static_cast<QWidget *>(titleLabel)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        setLayout(row({iconImageView, gap(8), {titleLabel, 1}}, {.margins = edgeInsets(0, 20, 0, 8)}));
        if (m_separateLine)
            m_separateLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Box *separateLine() const { return m_separateLine; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        Button::resizeEvent(event);
        if (!m_separateLine)
            return;
        // The line is outside the row's layout, so each resize places it by hand. At a width of
        // 375 it is 343 wide and starts at 16.
        const int lineWidth = qRound(width() * separatorShare);
        m_separateLine->setGeometry((width() - lineWidth) / 2, height() - separatorHeight, lineWidth, separatorHeight);
    }

private:
    Box *m_separateLine;
};

}  // namespace

// The order here is the order on screen. Moving an entry also changes which row number stands for
// its intent.
const std::array<OptionListView::Option, 2> OptionListView::commonIntents{{
    {CommonIntentType::type02, "popup_optionList_question", "想知道我能幫你什麼嗎？"},
    {CommonIntentType::type01, "popup_optionList_person", "重要的個資運用告知聲明！快來看看～"},
}};

OptionListView::OptionListView(QWidget *parent)
    : ReusableOverlay(parent), m_optionsTableView(new Box(palette::Contents::window, 0, this))
{
    m_optionsTableView->setShadow(Shadow{{0, 6}, 14, palette::Effect::buttomContainer});
    auto *rows = new QVBoxLayout(m_optionsTableView);
    // Without margins or spacing the rows fill exactly cellHeight times their number, the height
    // that resizeEvent() gives the panel.
    rows->setContentsMargins({});
    rows->setSpacing(0);
    for (std::size_t index = 0; index < commonIntents.size(); ++index) {
        auto *cell = new OptionListCell(commonIntents[index], index + 1 == commonIntents.size());
        cell->addTouchUpInside([this, row = static_cast<int>(index)] { choose(row); });
        cell->setCheckable(true);
        rows->addWidget(cell);
        m_rows << cell;
    }
}

std::optional<int> OptionListView::selectedRow() const
{
    // If a second row is tapped before the first has lost its mark, both are checked, and the
    // upper one is returned.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row]->isChecked())
            return row;
    }
    return std::nullopt;
}

void OptionListView::resizeEvent(QResizeEvent *event)
{
    ReusableOverlay::resizeEvent(event);
    m_optionsTableView->setGeometry(0, navigationBarBottom, width(), cellHeight * static_cast<int>(m_rows.size()));
}

void OptionListView::choose(int row)
{
    // Sets the mark rather than toggling it, so a tap on a row that is still marked leaves it
    // marked.
    m_rows[row]->setChecked(true);
    emit selectedCommonIntent(commonIntents[static_cast<std::size_t>(row)].intent);
    dismiss();
    // Until the delay is over, selectedRow() still gives this row, even though the overlay has
    // been dismissed.
    after(deselectDelay, this, [this, row] { m_rows[row]->setChecked(false); });
}

}  // namespace kivra
