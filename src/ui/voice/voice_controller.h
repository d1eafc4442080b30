#pragma once

#include "net/router.h"
#include "services/transfer/send_msg_param_type.h"
#include "services/transfer/send_timeout.h"
#include "speech/asr_service.h"
#include "ui/kit/label.h"
#include "ui/voice/microphone_popview.h"
#include "ui/voice/voice_input_accessory_view.h"

#include <QPointer>

#include <memory>

namespace kivra {

/// The chat screen's side of voice input: it runs the speech sessions, drives the voice bar's wave, floats the
/// interim text above the input bar, puts up the microphone notice, and hands the final sentence on to be shown and
/// sent. It knows nothing of the input bar itself: what the bar is to do arrives as signals.
///
///     auto *voice = new VoiceController(*platform().microphone, screen);
///     bar->setVoiceInputAccessoryView(voice->makeVoiceInputAccessoryView(), ...);
///     connect(voice, &VoiceController::topViewWanted, bar, [bar](QWidget *view) {
///     bar->insertCustomToTopStackView(view); });
///     ... when the bar switches to voice: voice->start(session.aSessionId());
class VoiceController : public QObject {
    Q_OBJECT

public:
    static constexpr Duration scrollDelay = 500ms;
    /// Interim results come as fast as the service sends them; the floating text shows the latest once a frame.
    static constexpr Duration interimFrame = 16ms;

    explicit VoiceController(Microphone &microphone, QObject *parent = nullptr);
    ~VoiceController() override;

    /// The voice line for the input bar, which owns it from then on.
    VoiceInputAccessoryView *makeVoiceInputAccessoryView();

    /// The view that the microphone notice covers.
    void setNoticeHost(QWidget *host) { m_noticeHost = host; }

    /// The customer's account names, as the host configured them.
    void setNameList(const QString &nameList);

    /// The input bar has switched to voice: a session begins.
    void start(const QString &sessionId);

    /// The customer tapped the wave: the session ends, and no failure is counted.
    void onTappedWave();

    /// The chat screen clears its views: the session ends, the notice goes, and the next session starts with a new
    /// client, whose failure count is 0.
    void clear();

    AsrService *asrService() const { return m_asrService.get(); }
    Label *flutterLabel() const { return m_flutterLabel; }
    MicrophonePopview *microphonePopView() const { return m_microphonePopView; }
    VoiceInputAccessoryView *voiceInputAccessoryView() const { return m_voiceInputAccessoryView; }

signals:
    /// Put this view above the input bar's bottom line, in place of what is there; null empties that place.
    void topViewWanted(QWidget *view);

    /// The session is over: bring the input bar back as the input-mode switch.
    void inputBarWanted();

    /// Show the customer's sentence as it is, as a speech echo, and send it with its alternatives. Then the assistant
    /// menu goes.
    void recognised(const QString &text, const std::optional<QList<AlternativeData>> &alternatives);

    /// Show this as the assistant's bubble, then keep the transcript at its end.
    void failureNotice(const QString &message);
    void scrollToBottomWanted();

    /// Voice input is not offered any more: grey the microphone button.
    void microphoneDisabled();

private:
    AsrService &client();
    void getAsrMessage(const AsrDataModel::ResponeData &obj);
    void showInterim();
    void getOnAudioLevel(float level);
    void asrCompletion(const AsrDataModel::ResponeData &obj);
    void asrStop();
    void failToConnect(const QString &message);
    void websocketTimeout(const WebSocketError &error);
    void popMicrophoneAlertView();

    Microphone &m_microphone;
    std::unique_ptr<AsrService> m_asrService;
    QString m_nameList;
    QString m_sessionId;
    QPointer<VoiceInputAccessoryView> m_voiceInputAccessoryView;
    QPointer<Label> m_flutterLabel;
    QString m_interim;  ///< The latest interim text, until the next frame shows it.
    Timer m_interimTimer;
    QPointer<MicrophonePopview> m_microphonePopView;
    QPointer<QWidget> m_noticeHost;
    Router<TransferSendTimeoutRequest, TransferSendTimeoutResponse> m_sendTimeout;
};

}  // namespace kivra
