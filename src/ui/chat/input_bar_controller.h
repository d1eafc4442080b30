#pragma once

#include "conversation/outbox.h"
#include "conversation/transfer_channel.h"
#include "ui/input/base_accessory_view.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/input/option_list_view.h"
#include "ui/input/optional_view.h"

namespace kivra {

/// The input bar below the transcript, the menus above it and its two overlays: what the customer does there becomes
/// texts of the customer and messages to the service.
class InputBarController : public QObject {
    Q_OBJECT

public:
    /// `screen` is what the overlays cover.
    InputBarController(QWidget *screen, TransferChannel &channel, QObject *parent = nullptr);

    BaseAccessoryView *baseAccessoryView() const { return m_bar; }
    OptionalView *optionalView() const { return m_optionalView; }
    OptionListView *optionListView() const { return m_optionListView; }

    /// The first appearance shows the switch between keyboard and microphone; `then` runs once the bar is back, also
    /// when a later change of the bar overtook this one.
    void showSwitcher(Callback then = {});

    /// The menu that the assistant offers above the input bar, in place of any other.
    void showMenu(const MenuType &menuType);

    /// Takes the menu away from above the input bar.
    void clearMenu();

    /// The menu above the input bar, while it is there.
    KivraMenuView *kivraMenuView() const { return m_kivraMenuView; }

    /// Takes the keyboard away and, 0.2 s later, shows the switch where asked.
    void handleResignFirstResponder(bool showSwitcher);

    /// The customer sends typed text: the bar clears its top first, and the text follows 0.3 s later.
    void sendMessage(const QString &text);

    /// The right button of the bar above the chat.
    void showOptionList();

    /// A link of a menu, or of an FAQ row, was chosen.
    void didSelectLinkList(const DorvelLinkList &link);

signals:
    /// A text of the customer to show, keep and (unless an echo) send.
    void customerText(const QString &text, const TextOrigin &origin);
    /// The transcript should show its end.
    void scrollToBottomWanted();
    /// The customer asked for the microphone.
    void voiceWanted();

private:
    void listenToTextBar(TextInputAccessoryView *text);
    /// Takes the focus from the text line, if there is one.
    void leaveTextBar();
    void didSelectAutoComplete(const QString &suggestion);
    void onTextTyping(const QString &text);
    void onOptionsButtonClicked();
    void requestType(const QString &message, const QString &secondBotIntent);
    void sendCommonIntent(const QString &text, const QString &code);
    void emptyTextBar();

    QWidget *m_screen;
    TransferChannel &m_channel;
    BaseAccessoryView *m_bar;
    QPointer<KivraMenuView> m_kivraMenuView;
    QPointer<OptionalView> m_optionalView;
    QPointer<OptionListView> m_optionListView;
    Timer m_resignTimer;
};

/// The suggestions for what the customer has typed so far: the titles that contain it, whatever the letter case,
/// in the order of their positions compared as text. Fewer than two characters suggest nothing.
std::optional<QStringList> suggestionsFor(const QString &typed,
                                          const QList<TransferInitSession::AutoComplete> &entries);

}  // namespace kivra
