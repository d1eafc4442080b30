#pragma once

#include "platform/scheduler.h"
#include "ui/kit/box.h"

#include <functional>

namespace kivra {

/// A small list of categories under an arrow, over a cover: "全部" first, then the given names. A pick is reported
/// once its row has lit up, and the popover goes; a tap on the cover only closes it.
class PopoverView : public QWidget {
public:
    struct Events {
        std::function<void(const QString &category)> onSelectCategory;
        Callback onSelectCategoryImage;  ///< The cover was tapped.
    };
    static constexpr Duration highlight = 200ms;

    /// Covers the parent, with the panel's arrow pointing at `anchor`.
    PopoverView(QWidget *parent, const QStringList &categorys, QPoint anchor, Events events);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(QWidget *row, const QString &category);

    Events m_events;
    QWidget *m_panel = nullptr;
    bool m_isPicking = false;
};

}  // namespace kivra
