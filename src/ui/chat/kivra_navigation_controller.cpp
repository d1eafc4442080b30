/*
 * Makes the chat screen with the host's delegate and pushes it over the root page, keeping a
 * guarded pointer to it.
 */
#include "ui/chat/kivra_navigation_controller.h"

#include "ui/chat/view_controller.h"

#include <kivra/sdk_objects.h>

namespace kivra {

KivraNavigationController::KivraNavigationController(Page *root, KivraChatBotVerifyDelegate &messageCore)
    : NavigationController(root), m_messageCore(messageCore)
{}

void KivraNavigationController::pushToKivra(const Callback &completion)
{
    auto *chat = new ViewController(m_messageCore);
    // viewDidLoad() hands this list to the voice controller, so it is set before the push.
    chat->nameList = SDKObjects().accountNameList;
    m_chatScreen = chat;
    push(chat, completion);
}

}  // namespace kivra
