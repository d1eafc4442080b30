#pragma once

#include "platform/scheduler.h"

#include <QWidget>

namespace kivra {

/// Three dots that swell in turn while something loads. It moves only while it is shown.
class LoadingDots : public QWidget {
public:
    static constexpr Duration step = 120ms;

    explicit LoadingDots(QWidget *parent = nullptr);

    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Timer m_timer;
    int m_phase = 0;
};

}  // namespace kivra
