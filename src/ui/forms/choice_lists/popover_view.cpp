/*
 * Lays a cover over the parent and places on it a panel of category rows under an arrow, both
 * positioned from the anchor. A tapped row goes through pick, which reports its category after the
 * highlight; a press on the cover reports only that press, and Escape reports nothing. Each of
 * these ways out hides the popover and schedules its deletion, so an owner must not hold on to the
 * pointer.
 */
#include "ui/forms/choice_lists/popover_view.h"

#include "ui/kit/animation.h"
#include "ui/kit/button.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kivra {

namespace {
constexpr int arrowHeight = 10;
constexpr int panelWidth = 160;
constexpr int rowHeight = 44;

/// The white arrow above the panel.
class TriangleView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath path;
        path.moveTo(r.left(), r.bottom() + 1);
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.lineTo(r.center().x(), r.top());
        path.closeSubpath();
        painter.fillPath(path, palette::white);
    }
};
}  // namespace

PopoverView::PopoverView(QWidget *parent, const QStringList &categorys, QPoint anchor, Events events)
    : QWidget(parent), m_events(std::move(events))
{
    setGeometry(parent->rect());
    setFocusPolicy(Qt::StrongFocus);
    auto *panel = new Box(palette::white, 10, this);
    panel->setShadow(Shadow{{0, 4}, 30, palette::rgb(0xC8DAC8, 0.9)});
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    if (!categorys.isEmpty()) {
        for (const QString &category : QStringList{"全部"} + categorys) {
            auto *row = new Button(category);
            row->setTitleFont(fonts::kivraFont(fonts::KivraFont::light, 15));
            row->setLook({palette::Other::black80, palette::clear});
            row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            row->setContentsMargins(16, 0, 16, 0);
            row->setFixedHeight(rowHeight);
            row->setFocusPolicy(Qt::StrongFocus);
            row->addTouchUpInside([this, row, category] { pick(row, category); });
            rows->addWidget(row);
        }
    }
    // The extra 8 is the layout's margins of 4 above and 4 below: three categories and "全部" make 4
    // * 44 + 8 = 184.
    const int height = categorys.isEmpty() ? 0 : int(categorys.size() + 1) * rowHeight + 8;
    // Centres the panel on the anchor but keeps it 8 from the sides: in a parent 375 wide, an
    // anchor at 350 asks for 270 and gets 207. The inner qMax keeps the upper bound from dropping
    // below 8 in a narrow parent.
    const int x = qBound(8, anchor.x() - panelWidth / 2, qMax(8, width() - panelWidth - 8));
    panel->setGeometry(x, anchor.y() + arrowHeight, panelWidth, height);
    auto *arrow = new TriangleView(this);
    arrow->setGeometry(anchor.x() - arrowHeight, anchor.y(), arrowHeight * 2, arrowHeight);
    m_panel = panel;
    show();
    raise();
    setFocus();
}

void PopoverView::pick(QWidget *row, const QString &category)
{
    // A second tap during the highlight would otherwise report another category.
    if (m_isPicking)
        return;
    m_isPicking = true;
    static_cast<Button *>(row)->setLook({palette::Other::black80, palette::latestLightGrey});
    after(highlight, this, [this, category] {
        if (m_events.onSelectCategory)
            m_events.onSelectCategory(category);
        hide();
        deleteLater();
    });
}

void PopoverView::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's widgets leave unhandled pass up to the cover, and those must not
    // close it.
    if (m_panel->geometry().contains(event->position().toPoint()))
        return;
    if (m_events.onSelectCategoryImage)
        m_events.onSelectCategoryImage();
    hide();
    deleteLater();
}

void PopoverView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    hide();
    deleteLater();
}

}  // namespace kivra
