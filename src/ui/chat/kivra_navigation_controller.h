#pragma once

#include "ui/chat/view_controller.h"

#include <kivra/kivra_chat_bot.h>

namespace kivra {

/// The navigation controller that carries the chat: an empty root page with the chat screen on top of it.
class KivraNavigationController : public NavigationController {
    Q_OBJECT

public:
    /// The chat screen that pushToKivra() makes raises its events on `messageCore`.
    KivraNavigationController(Page *root, KivraChatBotVerifyDelegate &messageCore);

    /// Makes the chat screen for the stored settings and pushes it. The completion runs once the push has finished:
    /// at once while the controller is not yet presented.
    void pushToKivra(const Callback &completion = {});

    /// The chat screen, once pushed and while it lives.
    ViewController *chatScreen() const { return m_chatScreen; }

private:
    KivraChatBotVerifyDelegate &m_messageCore;
    QPointer<ViewController> m_chatScreen;
};

}  // namespace kivra
