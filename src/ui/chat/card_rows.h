#pragma once

#include "conversation/card_actions.h"
#include "ui/cards/card_plan.h"
#include "ui/cards/card_strip.h"
#include "ui/transcript/message_collection_view.h"

namespace kivra {

/// The transcript's rows of cards: their sizes, and cells that hold a strip. A tap on a card reports the row too.
class CardRows : public QObject, public CustomRows {
    Q_OBJECT

public:
    explicit CardRows(QObject *parent = nullptr) : QObject(parent) {}

    /// The record of used one-time buttons, kept while the chat runs.
    const std::shared_ptr<TappedCardButtons> &tappedButtons() const { return m_tapped; }

    QSizeF containerSize(const MockMessage &message) override;
    BaseChatViewCell *cell(RecyclingList &list, RowId row, const MockMessage &message,
                           const BaseMessageAttributes &attributes) override;

signals:
    void linkTapped(kivra::RowId row, const kivra::Dependencies &tap, const kivra::DorvelCard &card);
    void annotationTapped(kivra::RowId row, qsizetype cardIndex);

private:
    std::shared_ptr<TappedCardButtons> m_tapped = std::make_shared<TappedCardButtons>();
};

/// The row kind that carries cards.
const TemplateType *templateOf(const MockMessage &message);

}  // namespace kivra
