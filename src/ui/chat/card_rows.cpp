/*
 * Shows messages that carry cards as chat rows, each with a strip of cards. templateOf finds the
 * cards in the message's custom payload; containerSize plans their room, and cell fills a cell
 * whose strip covers the message size. Taps on the strip go out as signals that name the row.
 */
#include "ui/chat/card_rows.h"

#include "ui/kit/layout_tables.h"

namespace kivra {

namespace {

/// A row of cards: a strip without a bubble of its own.
class CustomMessageCell : public BaseChatViewCell {
public:
    CustomMessageCell() : m_strip(new CardStrip(containerView())) { containerView()->setHasBubble(false); }

    CardStrip *strip() const { return m_strip; }

    /// Which row the strip shows, for its taps.
    RowId row = 0;

protected:
    void configure(const MockMessage &message) override
    {
        BaseChatViewCell::configure(message);
        // A message without cards leaves the strip's content as it was.
        if (const TemplateType *cards = templateOf(message)) {
            m_strip->setTemplateType(*cards);
            m_strip->setDependencies(cards->dependencies);
        }
    }

    void apply(const BaseMessageAttributes &attributes) override
    {
        m_strip->setGeometry(QRect(QPoint(), attributes.messageSize.toSize()));
    }

private:
    CardStrip *m_strip;
};

}  // namespace

// The pointer aims into the message's own payload, so it must not outlive the message. It is null
// for another kind or payload type.
const TemplateType *templateOf(const MockMessage &message)
{
    const auto *custom = message.kind.as<kinds::Custom>();
    return custom ? std::any_cast<TemplateType>(&custom->payload) : nullptr;
}

QSizeF CardRows::containerSize(const MockMessage &message)
{
    const TemplateType *cards = templateOf(message);
    if (!cards)
        return {};
    // The strip runs past the card area to the screen's side, where the next card's edge shows.
    return {double(TemplateViewLayout::stripWidth()), double(cards->containerSize().height())};
}

BaseChatViewCell *CardRows::cell(RecyclingList &list, RowId row, const MockMessage &message,
                                 const BaseMessageAttributes &attributes)
{
    auto *cell = list.dequeue<CustomMessageCell>();
    // Row 0 marks a cell not yet connected, so row ids must differ from 0. Connecting again on
    // reuse would report one tap twice.
    if (cell->row == 0) {
        CardStrip *strip = cell->strip();
        strip->setTappedButtons(m_tapped);
        // Reads the row at the time of the tap, since a reused cell changes rows.
        connect(strip, &CardStrip::linkTapped, this, [this, cell](const Dependencies &tap, const DorvelCard &card) {
            emit linkTapped(cell->row, tap, card);
        });
        connect(strip, &CardStrip::annotationTapped, this, [this, cell](qsizetype cardIndex, const Dependencies &) {
            emit annotationTapped(cell->row, cardIndex);
        });
    }
    cell->row = row;
    cell->display(message, attributes);
    return cell;
}

}  // namespace kivra
