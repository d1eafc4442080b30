/// The cards of one reply side by side, scrolled sideways by drag, sideways wheel and keys. A vertical wheel goes on
/// to the view around it.
#pragma once

#include "ui/cards/card_plan.h"
#include "ui/kit/recycling_list.h"

#include <kivra/sdk_objects.h>

namespace kivra {

class CardCell;

class CardStrip : public Box, private RecyclingList::Source {
    Q_OBJECT
public:
    explicit CardStrip(QWidget *parent = nullptr);

    /// Shows these cards from the first one.
    void setTemplateType(const TemplateType &templateType);
    const TemplateType &templateType() const { return m_template; }
    /// Where the strip stands in the transcript; without it, taps report nothing.
    void setDependencies(const std::optional<Dependencies> &dependencies);
    /// The record of used one-time buttons, which the chat keeps for as long as it runs.
    void setTappedButtons(std::shared_ptr<TappedCardButtons> tapped);

    RecyclingList *list() const { return m_list; }
    /// The cell of a card while it is near the screen, or null.
    CardCell *cellOf(qsizetype index) const;
    QSize sizeHint() const override;

signals:
    /// A button of a card: the tap carries the card's index and the button's.
    void linkTapped(const kivra::Dependencies &tap, const kivra::DorvelCard &card);
    /// A card's note.
    void annotationTapped(qsizetype cardIndex, const kivra::Dependencies &tap);

private:
    int lengthOfRow(RowId row) override;
    QWidget *cellForRow(RecyclingList &list, RowId row) override;
    void scrolled();

    RecyclingList *m_list;
    TemplateType m_template;
    QList<DorvelCard> m_shown;  ///< The cards, each as wide as the first.
    std::optional<Dependencies> m_dependencies;
    std::shared_ptr<TappedCardButtons> m_tapped = std::make_shared<TappedCardButtons>();
    NetworkEnvironment m_channel = SDKObjects().nowAPIselected;
};

}  // namespace kivra
