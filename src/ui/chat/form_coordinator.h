#pragma once

#include "conversation/form_services.h"
#include "ui/forms/custom_table_view.h"

#include <kivra/kivra_chat_bot.h>

namespace kivra {

class InputBarController;

/// The form sheet over the chat: opens it for a record, and turns its one answer into what the chat does next.
class FormCoordinator : public QObject {
    Q_OBJECT

public:
    FormCoordinator(QWidget &screen, FormServices &services, KivraChatBotVerifyDelegate &messageCore,
                    QObject *parent = nullptr);

    /// Replaces any sheet that is open.
    void open(const ViewType &viewType);

    /// The sheet that is open, while it is.
    CustomTableView *customTableView() const { return m_sheet; }

    /// Leaving the chat: the sheet goes at once and answers nothing.
    void clear();

signals:
    /// Show the customer's words as the answer's echo, and send the answer.
    void sendWanted(const FormAnswer &answer);
    /// The sheet is going or has gone: bring the input bar back, and run `then` once it is back.
    void inputBarWanted(const kivra::Callback &then);
    /// A survey has been answered: the conversation ends and a new one begins.
    void conversationEnded();

private:
    void handle(const FormAnswer &answer);
    void takeSheetAway(const Callback &then);

    QWidget &m_screen;
    FormServices &m_services;
    KivraChatBotVerifyDelegate &m_messageCore;
    QPointer<CustomTableView> m_sheet;
};

}  // namespace kivra
