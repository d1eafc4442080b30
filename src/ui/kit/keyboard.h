#pragma once

#include "platform/scheduler.h"

#include <QEasingCurve>
#include <QRect>

namespace kivra {

enum class KeyboardNotification { willShow, willHide };

/// A move of the on-screen keyboard. Where there is none, nothing is ever announced.
struct KeyboardChange {
    QRect keyboardFrame;  ///< In the window.
    QEasingCurve::Type keyboardCurve = QEasingCurve::OutCubic;
    Duration keyboardDuration = 250ms;
};

/// Follows the on-screen keyboard for as long as it lives.
class KeyboardObserver : public QObject {
public:
    using Action = std::function<void(const KeyboardChange &)>;

    KeyboardObserver();

    /// Replaces any action for that notification.
    void addNotification(KeyboardNotification on, Action action);
    void removeNotifications();

private:
    void notify() const;

    Action m_willShow;
    Action m_willHide;
};

bool isKeyboardPresented();

}  // namespace kivra
