/*
 * Shows a reply's cards in a horizontal recycling list, for which the strip itself is the source
 * of widths and cells. Two sets of cards are kept under the same indexes: the shown copies,
 * brought to one width, feed the cells, while the cards as received give the strip's height and go
 * out with button taps. Cells get dependencies and the tap record only when configured, so new
 * values reach a displayed cell through a reload.
 */
#include "ui/cards/card_strip.h"

#include "ui/cards/card_cell.h"
#include "ui/cards/card_heights.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

#include <numeric>

namespace kivra {

CardStrip::CardStrip(QWidget *parent) : Box(parent), m_list(new RecyclingList(*this, Qt::Horizontal, this))
{
    m_list->setSpacing(TemplateViewLayout::collectionCellInset);
    m_list->setContentsMargins(TemplateViewLayout::collectionInset);
    m_list->setOverscan(TemplateViewLayout::collectionCellInset);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setAccessibleName("卡片");
    setFullConstraints(m_list, this)->activate();
    connect(m_list, &ScrollView::scrolled, this, &CardStrip::scrolled);
}

void CardStrip::setTemplateType(const TemplateType &templateType)
{
    m_template = templateType;
    m_shown = templateType.cards;
    if (!m_shown.isEmpty()) {
        const std::optional<QString> firstWidth = m_shown.first().cWidth;
        const double width = m_shown.first().cWidthValue();
        // With a first card of 280 and a second of 240, the second is shown at 280 and its cache
        // key gains "@280". Its identifierKey stays, so the tap record still finds it.
        for (DorvelCard &card : m_shown) {
            if (card.cWidthValue() != width) {
                card.cWidth = firstWidth;
                card.cacheKey.value += QString("@%1").arg(width);  // Its heights at this width are its own.
            }
        }
    }
    QList<RowId> rows(m_shown.size());
    std::iota(rows.begin(), rows.end(), RowId{0});
    // Row ids are indexes into m_shown, which must be filled before the list asks for widths and
    // cells.
    m_list->setRows(rows);
    m_list->scrollTo(0);
    updateGeometry();
}

void CardStrip::setDependencies(const std::optional<Dependencies> &dependencies)
{
    m_dependencies = dependencies;
    for (const RowId row : m_list->displayedRows())
        m_list->reloadRow(row);
}

void CardStrip::setTappedButtons(std::shared_ptr<TappedCardButtons> tapped)
{
    // Null is replaced by an empty record, so cells are never handed a null one.
    m_tapped = tapped ? std::move(tapped) : std::make_shared<TappedCardButtons>();
}

CardCell *CardStrip::cellOf(qsizetype index) const
{
    // The cast holds because cellForRow() hands out nothing but CardCell objects.
    return static_cast<CardCell *>(m_list->cellOf(static_cast<RowId>(index)));
}

QSize CardStrip::sizeHint() const
{
    return {TemplateViewLayout::stripWidth(),
            m_template.containerSize().height() + vertical(MessageLayout::shadowEdgeInsets)};
}

int CardStrip::lengthOfRow(RowId)
{
    // One width serves all rows, since setTemplateType() made them equal.
    return m_shown.isEmpty() ? 0 : static_cast<int>(cardWidth(m_shown.first()));
}

QWidget *CardStrip::cellForRow(RecyclingList &list, RowId row)
{
    auto *cell = list.dequeue<CardCell>();
    const auto index = static_cast<qsizetype>(row);
    if (index >= m_shown.size())
        return cell;
    // A copy takes the card's index, so that the strip's own dependencies stay free of it.
    std::optional<Dependencies> dependencies = m_dependencies;
    if (dependencies)
        dependencies->cardIndexPath = index;
    CardCell::Events events{
        .onButton =
            [this, index](const Dependencies &tap) {
                // The index is checked at tap time, as the template may have been replaced by a
                // shorter one since the cell was configured.
                if (index < m_template.cards.size())
                    emit linkTapped(tap, m_template.cards[index]);
            },
        .onAnnotation = [this, index](const Dependencies &tap) { emit annotationTapped(index, tap); },
    };
    cell->configure(m_shown[index], index, dependencies, m_tapped, m_channel, std::move(events));
    // A reused cell may carry the shadow state of another scroll position, so it is set afresh.
    cell->setCastsShadow(m_list->offset() == 0);
    return cell;
}

void CardStrip::scrolled()
{
    // At rest at the start the cards cast their shadows; once scrolled they would fall over the strip's edge.
    for (const RowId row : m_list->displayedRows()) {
        if (CardCell *cell = cellOf(static_cast<qsizetype>(row)))
            cell->setCastsShadow(m_list->offset() == 0);
    }
}

}  // namespace kivra
