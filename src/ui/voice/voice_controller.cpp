/*
 * Turns the events of a speech session into signals for the chat screen. start() makes the client
 * when there is none and connects it; from then on its messages feed the floating label, its
 * levels the wave, and its completion the final sentence. Interim text waits for a short timer,
 * which every way of ending a sentence or session stops first. Views that others may delete are
 * held in QPointers and tested before use, while the client is owned here and serves session after
 * session until clear() drops it.
 */
#include "ui/voice/voice_controller.h"

#include "base/text.h"
#include "speech/write_timeout_report.h"
#include "ui/kit/screen.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace kivra {

VoiceController::VoiceController(Microphone &microphone, QObject *parent) : QObject(parent), m_microphone(microphone) {}

// With a client alive, clear() still emits topViewWanted and inputBarWanted from here, so their
// receivers may be called while the controller is going.
VoiceController::~VoiceController()
{
    clear();
}

VoiceInputAccessoryView *VoiceController::makeVoiceInputAccessoryView()
{
    auto *bar = new VoiceInputAccessoryView;
    connect(bar, &VoiceInputAccessoryView::onTappedWave, this, &VoiceController::onTappedWave);
    m_voiceInputAccessoryView = bar;
    return bar;
}

void VoiceController::setNameList(const QString &nameList)
{
    // Kept as well as passed on: a client made later gets the list from client().
    m_nameList = nameList;
    if (m_asrService)
        m_asrService->nameList = nameList;
}

AsrService &VoiceController::client()
{
    // The signals are connected only when a client is made, so a second session on the same client
    // does not deliver each event twice.
    if (!m_asrService) {
        m_asrService = std::make_unique<AsrService>(m_microphone);
        m_asrService->nameList = m_nameList;
        AsrService *service = m_asrService.get();
        connect(service, &AsrService::getAsrMessage, this, &VoiceController::getAsrMessage);
        connect(service, &AsrService::getOnAudioLevel, this, &VoiceController::getOnAudioLevel);
        connect(service, &AsrService::asrCompletion, this, &VoiceController::asrCompletion);
        connect(service, &AsrService::asrStopped, this, &VoiceController::asrStop);
        connect(service, &AsrService::disableMicrophoneButton, this, &VoiceController::microphoneDisabled);
        connect(service, &AsrService::websocketTimeout, this, &VoiceController::websocketTimeout);
        connect(service, &AsrService::failToConnect, this, &VoiceController::failToConnect);
        connect(service, &AsrService::popMicrophoneAlertView, this, &VoiceController::popMicrophoneAlertView);
    }
    return *m_asrService;
}

void VoiceController::start(const QString &sessionId)
{
    m_sessionId = sessionId;
    AsrService &service = client();
    // The client has its session id before it is told to connect.
    service.asrSessionId = sessionId;
    service.connectSocket();
}

void VoiceController::onTappedWave()
{
    if (m_asrService)
        m_asrService->asrStopOnclose();
}

void VoiceController::clear()
{
    // Moving the client out leaves m_asrService null at once, so whatever calls back into this
    // object meanwhile finds no client, and a second clear() has none to stop.
    if (std::unique_ptr<AsrService> service = std::move(m_asrService)) {
        // Disconnected first, so that asrStop() below runs once, by the direct call, and not also
        // through the client's asrStopped signal.
        service->disconnect(this);
        service->asrStop();  // Releases the microphone before the client goes.
        asrStop();
    }
    if (m_microphonePopView)
        m_microphonePopView->hide();
}

namespace {

/// What the customer said, over the bar: a quarter of the screen stays free at its right, at any width.
class HeardLine : public Box {
public:
    explicit HeardLine(Label *label) : m_layout(new QGridLayout(this))
    {
        m_layout->addWidget(label);
        setMargins();
    }

private:
    void resizeEvent(QResizeEvent *event) override
    {
        Box::resizeEvent(event);
        setMargins();
    }

    // Worked out again at each resize: a screen 400 wide leaves 100 free at the right.
    void setMargins() { m_layout->setContentsMargins(20, 0, qRound(0.25 * screen::width()), 0); }

    QGridLayout *m_layout;
};

}  // namespace

void VoiceController::getAsrMessage(const AsrDataModel::ResponeData &obj)
{
    // A sentence longer than the service ever ends with is not shown whole either.
    m_interim = cutText(obj.fixed_content.value_or(QString()), AsrService::maximumSentenceLength);
    // The first message starts the timer and later ones only replace m_interim: messages at 0, 5
    // and 10 ms give one update at 16 ms, with the third text.
    if (!m_interimTimer.isActive())
        m_interimTimer.start(interimFrame, [this] { showInterim(); });
}

void VoiceController::showInterim()
{
    // A label that has a parent still sits in its container and is reused; otherwise a new label
    // and container are made.
    if (m_flutterLabel && m_flutterLabel->parentWidget()) {
        m_flutterLabel->setText(m_interim);
        m_flutterLabel->setAccessibleName(m_interim);
        emit topViewWanted(m_flutterLabel->parentWidget());  // Once more, so that the bar takes its new height.
    } else {
        auto *label = new Label(m_interim, fonts::bodyR(), Qt::black);
        label->setLines(0)->setAlignment(Qt::AlignRight);
        label->setAccessibleName(label->text());
        auto *container = new HeardLine(label);
        // An old label without a parent has nobody else to delete it, so it goes before the
        // pointer moves on.
        if (m_flutterLabel)
            m_flutterLabel->deleteLater();
        m_flutterLabel = label;
        emit topViewWanted(container);
    }
    // Each text shown puts the white cover back over the wave, until the next audio level hides
    // it.
    if (m_voiceInputAccessoryView)
        m_voiceInputAccessoryView->resetButtonState();
}

void VoiceController::getOnAudioLevel(float level)
{
    if (!m_voiceInputAccessoryView)
        return;
    VoiceWaveView *wave = m_voiceInputAccessoryView->voiceWaveView();
    wave->whiteView()->hide();
    // A level of -10 gives an amplitude of 15; one of -30 would give -5 and is raised to the idle
    // amplitude.
    wave->amplitude = std::max(static_cast<double>(level + 25.0f), wave->idleAmplitude);
    wave->QWidget::update();  // A hidden wave is not drawn: this costs nothing then.
}

void VoiceController::asrCompletion(const AsrDataModel::ResponeData &obj)
{
    // A pending interim update would otherwise put its text back after the final sentence.
    m_interimTimer.stop();
    if (m_flutterLabel)
        m_flutterLabel->setText({});
    // Without content nothing is handed on, and the emptied label stays where it is.
    if (!obj.content)
        return;
    emit recognised(*obj.content, obj.alternatives);
    emit topViewWanted(nullptr);
}

void VoiceController::asrStop()
{
    m_interimTimer.stop();  // What the session heard last goes with it.
    if (m_flutterLabel && m_flutterLabel->parentWidget()) {
        emit topViewWanted(nullptr);  // The input bar deletes the label's container, and the label with it...
        if (m_flutterLabel)           // ...or keeps it for a while: the label goes all the same.
            m_flutterLabel->deleteLater();
    }
    emit inputBarWanted();
}

void VoiceController::failToConnect(const QString &message)
{
    emit failureNotice(message);
    after(scrollDelay, this, [this] { emit scrollToBottomWanted(); });
}

void VoiceController::websocketTimeout(const WebSocketError &error)
{
    // Reported even if the chat closes first.
    m_sendTimeout.post(writeTimeoutReport(m_sessionId, error), qApp);
}

void VoiceController::popMicrophoneAlertView()
{
    if (!m_noticeHost)
        return;
    // Null on the first call, and again once the notice has been deleted, for instance with the
    // host that is its parent.
    if (!m_microphonePopView)
        m_microphonePopView = new MicrophonePopview(m_noticeHost);
    m_microphonePopView->showOver(m_noticeHost);
}

}  // namespace kivra
