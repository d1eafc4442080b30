#pragma once

#include "ui/kit/custom_view.h"
#include "ui/overlays/overlay_answers.h"

namespace kivra {

class Button;
class Label;

/// A panel at the bottom of a dimmed screen that asks the customer to confirm or decline what the assistant has
/// announced. Either button answers once, and the pop-up removes itself.
class CommonBottomPopView : public CustomView {
    Q_OBJECT

public:
    enum class BottomPopType { cipNotify = 0 };

    static constexpr int panelRadius = 24;

    CommonBottomPopView(BottomPopType type, const DorvelContent &content, QWidget *parent = nullptr);

    BottomPopType type() const { return m_type; }
    const DorvelContent &content() const { return m_content; }
    Box *cipNotifyView() const { return m_cipNotifyView; }

signals:
    /// Just before the pop-up goes: the text and the record to send.
    void removeViewHandler(const kivra::OverlayAnswer &answer);

private:
    void answer(bool isConfirm);

    BottomPopType m_type;
    DorvelContent m_content;
    Box *m_cipNotifyView;
    bool m_isAnswered = false;
};

}  // namespace kivra
