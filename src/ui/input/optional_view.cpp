/*
 * Lays out six tiles in a three-column grid on a bottom panel and turns a tap on one into two
 * signals. The constructor makes a button for each entry of the static table and binds that entry
 * to its tap; choose() then emits the entry's caption and code and goes on to leave(). Escape and
 * a tap beside the panel come to leave() straight from the base class, so leaveHandler goes out on
 * these paths too, while requestType precedes it only for a tile.
 */
#include "ui/input/optional_view.h"

#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

#include <QGridLayout>

namespace kivra {

namespace {

constexpr int panelRadius = 20;
constexpr QSize tileSize{104, 100};

Button *tileView(const OptionalView::Tile &tile)
{
    auto *view = new Button;
    view->setAccessibleName(tile.message);
    view->setCornerRadius(12);
    ImageView *icon = kivra::icon(tile.image, {48, 48});
    auto *caption = new Label(tile.message, fonts::bodyM());
    caption->setAlignment(Qt::AlignHCenter);
    // The button itself has to get the press, so its icon and caption let the mouse through.
    for (QWidget *part : {static_cast<QWidget *>(icon), static_cast<QWidget *>(caption)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setLayout(column({stretch(), {icon, 0, Qt::AlignHCenter}, gap(8), caption, stretch()}));
    view->setFixedHeight(tileSize.height());
    view->setMinimumWidth(tileSize.width());
    return view;
}

}  // namespace

const std::array<OptionalView::Tile, 6> OptionalView::tiles{{
    {"optional_preferential", "主打優惠", "11"},
    {"optional_installment", "消費分期", "12"},
    {"optional_features", "常用功能", "13"},
    {"optional_details", "消費明細", "14"},
    {"optional_quota", "可用額度", "15"},
    {"optional_landmark", "服務據點", "16"},
}};

OptionalView::OptionalView(QWidget *parent) : ReusableOverlay(parent), m_containerView(new Box(palette::white))
{
    m_containerView->round(topCorners, panelRadius);
    m_containerView->setShadow(Shadow{{0, -6}, 20, palette::Effect::buttomContainer});
    auto *grid = new QGridLayout(m_containerView);
    grid->setContentsMargins(edgeInsets(20, 16, 24, 16));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        Button *view = tileView(tiles[index]);
        view->addTouchUpInside([this, tile = tiles[index]] { choose(tile); });
        // Index 4 lands in row 1, column 1: 4 / 3 and 4 % 3.
        grid->addWidget(view, static_cast<int>(index / 3), static_cast<int>(index % 3));
        m_tileViews << view;
    }
    setLayout(column({stretch(), m_containerView}));
}

void OptionalView::choose(const Tile &tile)
{
    emit requestType(tile.message, tile.secondBotIntent);
    leave();
}

void OptionalView::leave()
{
    emit leaveHandler();
    dismiss();
}

}  // namespace kivra
