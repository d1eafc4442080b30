#pragma once

#include "settings/settings.h"
#include "ui/chat/kivra_navigation_controller.h"

#include <functional>

namespace kivra {

/// One facade's chat: whether it was ever started, and the controller that shows it while that lives.
class ChatPresentation {
public:
    using Completion = std::function<void(const QString &result)>;

    /// Stores the settings, closes the chat that this facade shows, and presents a new one over the active window.
    void start(const HostSettings &settings);

    /// Answers "9999" at once if start() never ran, and otherwise "0000" once the chat has slid away.
    void close(const Completion &completion);

    KivraNavigationController *controller() const { return m_controller; }
    void setController(KivraNavigationController *controller);

private:
    bool m_hasStarted = false;
    QPointer<KivraNavigationController> m_controller;
};

}  // namespace kivra
