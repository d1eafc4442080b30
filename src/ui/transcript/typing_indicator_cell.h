#pragma once

#include "ui/kit/animation.h"
#include "ui/transcript/base_chat_view_cell.h"

namespace kivra {

/// Three dots that rise and fall in turn, while they are shown.
class TypingIndicatorView : public QWidget {
public:
    explicit TypingIndicatorView(QWidget *parent = nullptr);

    /// Of a cycle, from 0 to 1.
    double phase() const { return m_phase; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void runCycle();

    Animation m_cycle;
    double m_phase = 0;
};

/// The assistant's bubble while a reply is on its way.
class TypingIndicatorCell : public BaseChatViewCell {
public:
    explicit TypingIndicatorCell(QWidget *parent = nullptr);

    TypingIndicatorView *indicatorView() const { return m_indicatorView; }

protected:
    void apply(const BaseMessageAttributes &attributes) override;

private:
    TypingIndicatorView *m_indicatorView;
};

}  // namespace kivra
