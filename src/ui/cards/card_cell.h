/// One card of a strip: its top, its rows, its buttons and its note, drawn from the card's plans.
#pragma once

#include "base/dependencies.h"
#include "ui/cards/card_plan.h"
#include "ui/cards/card_top.h"
#include "ui/cards/middle_rows.h"
#include "ui/kit/box.h"

#include <functional>
#include <memory>

namespace kivra {

class Button;
class ImageView;
class Label;

/// The top area: texts over a background, a photo, or a special body.
class CardTopView : public Box {
public:
    explicit CardTopView(QWidget *parent = nullptr);
    void configure(const TopPlan &plan);
    /// Rounds the area and the artwork that fills it alike, so that a header's picture keeps the card's corners.
    void roundWithArtwork(Corners corners, int cornerRadius);

private:
    void clear();
    ImageView *m_image;
    ImageView *m_cardImage;
    QWidget *m_content = nullptr;
};

/// One row of the middle area, of either kind.
class MiddleRowView : public Box {
public:
    explicit MiddleRowView(QWidget *parent = nullptr);
    void configure(const MiddleRow &row);

private:
    Label *m_title;
    Label *m_first;
    Label *m_second;
    Label *m_unit;
    Label *m_middle;
};

/// The note under a card: an icon, a title and an arrow; and its text while it is open.
class AnnotationView : public Box {
public:
    explicit AnnotationView(QWidget *parent = nullptr);
    void configure(const std::optional<AnnoModel> &note, double cardWidth);
    std::function<void()> onClickedAnno;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Label *m_title;
    Label *m_content;
    bool m_isOpen = false;
};

class CardCell : public Box {
    Q_OBJECT

public:
    explicit CardCell(QWidget *parent = nullptr);

    struct Events {
        std::function<void(const Dependencies &)> onButton;
        std::function<void(const Dependencies &)> onAnnotation;
    };

    void configure(const DorvelCard &card, qsizetype index, const std::optional<Dependencies> &dependencies,
                   std::shared_ptr<TappedCardButtons> tappedButtons, NetworkEnvironment channel, Events events);
    /// The height that the card takes, below which the cell is clear.
    int cardHeight() const { return m_cardHeight; }
    void setCastsShadow(bool casts);
    const QList<Button *> &buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buttonTapped(qsizetype row);
    void refreshButtons();
    void layOutCard();

    Box *m_card;
    CardTopView *m_top;
    Box *m_middle;
    QList<MiddleRowView *> m_rows;
    QList<Button *> m_buttons;
    QList<Box *> m_lines;
    AnnotationView *m_annotation;
    DorvelCard m_model;
    qsizetype m_index = 0;
    std::optional<Dependencies> m_dependencies;
    std::shared_ptr<TappedCardButtons> m_tapped;
    Events m_events;
    CardAreas m_areas;
    int m_cardHeight = 0;
};

}  // namespace kivra
