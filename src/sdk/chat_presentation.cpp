#include "sdk/chat_presentation.h"

#include "net/exchange.h"
#include "platform/memory.h"
#include "platform/scheduler.h"
#include "ui/kit/windows.h"

#include <kivra/kivra_chat_bot.h>

#include <QApplication>

namespace kivra {

namespace {

/// Leaves the controller's widget to whoever holds it: the window it lies over, or nobody while it is not shown.
void release(KivraNavigationController *controller)
{
    if (!controller)
        return;
    if (controller->isPresented())
        controller->dismiss();
    else if (!controller->parentWidget())
        controller->deleteLater();
}

}  // namespace

void ChatPresentation::start(const HostSettings &settings)
{
    Exchange::prepareTls();  // While the screen is built: its first request follows.
    storeSettings(settings);
    release(m_controller);

    // The chat reports to the shared facade, whichever facade opened it.
    auto *controller = new KivraNavigationController(new Page, KivraChatBot::shared());
    setController(controller);
    QPointer<KivraNavigationController> guard = controller;
    controller->pushToKivra([guard] {
        if (QWidget *window = availableKeyWindow(); guard && window)
            guard->present(window);
    });
}

void ChatPresentation::close(const Completion &completion)
{
    if (!m_hasStarted) {
        completion("9999");
        return;
    }
    KivraChatBotSDKSharedProperty::shared().aSessionId.clear();
    const auto answer = [completion] { completion("0000"); };
    if (m_controller)
        m_controller->dismiss(answer);
    else
        defer(qApp, answer);  // Already gone: closing it again still completes, later, as closing does.
}

void ChatPresentation::setController(KivraNavigationController *controller)
{
    m_hasStarted = m_hasStarted || controller;
    m_controller = controller;
    // Once the closed chat's views have gone with it, on the next turn of the event loop.
    if (controller)
        QObject::connect(controller, &QObject::destroyed, qApp, [] { defer(qApp, releaseFreedMemory); });
}

}  // namespace kivra
