#pragma once

#include "ui/kit/navigation_controller.h"
#include "ui/kit/text_attributes.h"

#include <kivra/kivra_chat_bot.h>

namespace kivra {

/// The chat screen: the page that holds the conversation. It owns and wires everything the conversation is made of,
/// and raises the host's events on its `messageCore`.
class ViewController : public Page {
    Q_OBJECT

public:
    /// `messageCore` hears the host events; it outlives the screen.
    explicit ViewController(KivraChatBotVerifyDelegate &messageCore, QWidget *parent = nullptr);

    /// The customer's account names, as the host stored them when the chat was opened.
    QString nameList;

    NavigationItem navigationItem() override;

    /// Leaves the chat, as the bar's back button does.
    void backAction();

private:
    KivraChatBotVerifyDelegate &m_messageCore;
};

/// The assistant's name, and in front of a development back end the version too.
AttributedText navigationTitle();

}  // namespace kivra
