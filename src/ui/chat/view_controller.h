#pragma once

#include "base/dependencies.h"
#include "content/dorvel_card.h"
#include "content/faq_reply_option_model.h"
#include "conversation/chat_history.h"
#include "conversation/chat_session.h"
#include "conversation/idle_watchdog.h"
#include "conversation/outbox.h"
#include "conversation/transfer_channel.h"
#include "conversation/web_channel.h"
#include "platform/location.h"
#include "platform/microphone.h"
#include "services/generic_content.h"
#include "ui/kit/navigation_controller.h"
#include "ui/kit/recycling_list.h"
#include "ui/kit/text_attributes.h"

#include <kivra/kivra_chat_bot.h>

namespace kivra {

class CardRows;
class FormCoordinator;
class FormServices;
class LocationCheck;
class MinimisedWindow;
class OverlayPresenter;
class VoiceController;
class HtmlRows;
class InputBarController;
class TranscriptController;

/// The chat screen: the page that holds the conversation. It owns and wires everything the conversation is made of,
/// runs its life cycle, and raises the host's events on its `messageCore`.
class ViewController : public Page {
    Q_OBJECT

public:
    /// `messageCore` hears the host events; it outlives the screen.
    explicit ViewController(KivraChatBotVerifyDelegate &messageCore, QWidget *parent = nullptr);
    ~ViewController() override;

    /// The customer's account names, as the host stored them when the chat was opened.
    QString nameList;

    NavigationItem navigationItem() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillClose() override;

    /// Leaves the chat, as the bar's back button does.
    void backAction();

    /// Shows an envelope: live from the service, or again from the history.
    void handleResponse(const GenericContent &envelope, bool sendMessageImmediately);

    /// Forgets the conversation, here and on disk, and starts a new session, as after a survey.
    void deleteMessage();

    /// A text of the customer: shown, kept and, unless it is an echo, sent.
    void insertCustomerText(const QString &text, const TextOrigin &origin);

    TranscriptController &transcript() const { return *m_transcript; }
    InputBarController &inputBar() const { return *m_inputBar; }
    TransferChannel &channel() { return m_channel; }
    const ChatSession &session() const { return m_session; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    void startChannel();
    void clear();
    void kivraTimerAction();
    void goToPXW(const QStringList &arguments);
    void dismissChat();
    void keepMeasuredPage(const QString &contentId, const QString &page, QSizeF size);
    void connectTranscript();
    void connectVoiceAndLocation();
    void connectOverlays();
    void connectForms();
    void scrollViewDidScroll();
    void showOlderHistory();
    void fillScreenWithHistory();
    void disableMicrophoneWhereTheHostSays();
    void startVoice();
    void handleClickedAnnotation(RowId row);
    void handleClickedFaqReplyOption(RowId row, const FaqReplyOptionType &type);
    void onClickGoToPXW(const QString &resetPW);
    void sendNormal(const QString &text, const TransferSendMsg::Parameters::Normal &parameter);
    void didTapCard(RowId row, const Dependencies &tap, const DorvelCard &card);
    void didTapCardNote(RowId row, qsizetype cardIndex);
    void showHtmlAnswer(const QString &html);

    KivraChatBotVerifyDelegate &m_messageCore;
    // The devices of this chat: the host may put others in place for the next one.
    std::shared_ptr<Microphone> m_microphone;
    std::shared_ptr<Location> m_location;
    ChatSession m_session;
    ChatHistory m_history;
    TransferChannel m_channel{m_session, m_history};
    WebChannel m_webChannel{m_session, m_channel};
    Outbox m_outbox{m_history, m_channel, m_webChannel};
    IdleWatchdog m_idle;
    TranscriptController *m_transcript;
    InputBarController *m_inputBar;
    HtmlRows *m_htmlRows;
    CardRows *m_cardRows;
    VoiceController *m_voice;
    LocationCheck *m_locationCheck;
    std::unique_ptr<OverlayPresenter> m_overlays;
    FormServices *m_formServices;
    FormCoordinator *m_forms;
    bool m_isFirstEntry = true;
    bool m_isShowingOlderHistory = false;
    quint64 m_conversation = 0;  ///< Counts deleteMessage(), so that what was scheduled before finds nothing to do.
    MinimisedWindow *m_minimised;
};

/// The assistant's name, and in front of a development back end the version too.
AttributedText navigationTitle();

}  // namespace kivra
