/*
 * Drives a voice controller from a recorded or hand-fed microphone against a speech service run by
 * the tests, and checks what reaches the chat screen. The fixture stands in for the chat: it gives
 * the controller a window, places the views that it asks for, and writes down its signals in plain
 * members that the tests then read. A test starts a session, plays or waits until a condition
 * holds, and then checks the members, the microphone and the service together. The service's
 * address is set before a start that is to use it. The last test leaves the controller aside and
 * follows the question about location from prompt to answer.
 */
#include "speech/speech_fixture.h"
#include "speech/speech_result.h"
#include "support/window.h"
#include "ui/kit/alert.h"
#include "ui/kit/box.h"
#include "ui/kit/palette.h"
#include "ui/voice/location_consent.h"
#include "ui/voice/voice_controller.h"

#include <QFile>

namespace kivra::test {
namespace {

/// The chat screen as far as voice goes: the input bar's top place and bottom line, the transcript's bubbles.
class VoiceInChat : public SpeechFixture {
public:
    // Builds the microphone before the controller, which is handed a reference to it, and connects
    // the signals last. The lambdas have no context object, so they stay connected for as long as
    // the controller lives and write straight into this fixture.
    VoiceInChat()
    {
        microphone = std::make_unique<WavFileMicrophone>(writeRecording(folder, 1s));
        voice = std::make_unique<VoiceController>(*microphone);
        voice->setNoticeHost(window.get());
        bar = voice->makeVoiceInputAccessoryView();
        bar->setParent(window.get());
        bar->setGeometry(0, 735, 375, VoiceInputAccessoryView::height);
        bar->show();
        QObject::connect(voice.get(), &VoiceController::topViewWanted, [this](QWidget *view) {
            if (topView != view)
                delete topView;  // The input bar owns what it is given, and deletes what it clears; given again, it
                                 // keeps it.
            topView = view;
            // A null view asks for the place to be emptied: the old view has been deleted above
            // and nothing is put in its stead.
            if (view) {
                view->setParent(window.get());
                view->setGeometry(0, 650, 375, 80);
                view->show();
                // The label is read each time a view is given, so the list is a history: its first
                // entry is the first text that floated.
                floating << voice->flutterLabel()->text();
            }
        });
        QObject::connect(voice.get(), &VoiceController::inputBarWanted, [this] { ++inputBarRestored; });
        QObject::connect(voice.get(), &VoiceController::recognised,
                         [this](const QString &text, const std::optional<QList<AlternativeData>> &alternatives) {
                             recognisedText = text;
                             recognisedAlternatives = alternatives;
                         });
        QObject::connect(voice.get(), &VoiceController::failureNotice,
                         [this](const QString &text) { notices << text; });
        QObject::connect(voice.get(), &VoiceController::microphoneDisabled, [this] { ++disabled; });
    }

    // The controller must go before the members that its signals write to. Left to the usual
    // reverse order of declaration, the counters and lists declared after it would be gone first,
    // and a signal sent while it is being destroyed would write into them.
    ~VoiceInChat() override { voice.reset(); }

    // Declared before the controller and so destroyed after it. It is the parent of the bar and of
    // the top view, and deletes whichever of them is still its child.
    const std::unique_ptr<QWidget> window = makeWindow();
    std::unique_ptr<WavFileMicrophone> microphone;
    std::unique_ptr<VoiceController> voice;
    VoiceInputAccessoryView *bar;
    // Turns null by itself when the view is deleted, whoever deletes it, so a test can read it as
    // "nothing floats now".
    QPointer<QWidget> topView;
    QStringList floating;
    int inputBarRestored = 0;
    // Empty until a sentence is recognised, which keeps "nothing came" apart from "an empty text
    // came".
    std::optional<QString> recognisedText;
    std::optional<QList<AlternativeData>> recognisedAlternatives;
    QStringList notices;
    int disabled = 0;
};

// Follows one session through its stages: the first floating text, the cover over the wave gone,
// the final sentence. Each wait must succeed before the next check means anything, hence the
// ASSERTs.
TEST_F(VoiceInChat, TheCustomerSeesTheWaveAndTheFloatingTextThenTheSentenceIsHandedOnToBeSent)
{
    voice->start("session-1");
    ASSERT_TRUE(playUntil([&] { return !floating.isEmpty(); }));
    EXPECT_EQ(floating.value(0), "我");
    ASSERT_TRUE(playUntil([&] { return !bar->voiceWaveView()->whiteView()->isVisible(); }));
    EXPECT_GT(bar->voiceWaveView()->amplitude, 5);  // The sweep is loud: about -11 dB, 14 above the idle height.
    expectWellDrawn(*this, window.get(), "voice_listening");

    ASSERT_TRUE(playUntil([&] { return recognisedText.has_value(); }));
    EXPECT_EQ(recognisedText, "我想查詢帳戶餘額");
    ASSERT_TRUE(recognisedAlternatives);
    EXPECT_THAT(*recognisedAlternatives, SizeIs(2));
    EXPECT_FALSE(topView);
    // A lower bound: the bar must be asked for, but being asked for again does no harm here.
    EXPECT_GE(inputBarRestored, 1);
    EXPECT_FALSE(microphone->isOpen());
    EXPECT_THAT(notices, IsEmpty());

    // How it travels: as speech, with the alternatives as they came.
    const SendMsgParamType parameter = speechResultParameter(recognisedAlternatives);
    EXPECT_EQ(parameter.kind, SendMsgParamType::Kind::asrData);
    EXPECT_EQ(parameter.parameter.toObject().value("inputType"), "3");
    // Compares the whole object, so a field too many fails as surely as a wrong value.
    EXPECT_EQ(
        parameter.parameter.toObject().value("alternatives").toArray().at(0).toObject(),
        (QJsonObject{{"confidence", 0.92}, {"content", "我想查詢帳戶餘額"}, {"content_with_tag", "我想查詢帳戶餘額"}}));
}

// The sentence itself begins with "alternative" and ends with "ASRalt". It must come out
// unchanged, so nothing may be cut from a text merely because it looks like a tag.
TEST_F(VoiceInChat, ASentenceThatHoldsTheEchoTagsIsHandedOnAsItStands)
{
    bank::SpeechService::Options options;
    options.sentence = "alternative 方案ASRalt";
    // A second service with a sentence of its own, using a certificate from the fixture's bank.
    // The address is switched to it before the start.
    bank::SpeechService tagged(bank.leaf(), options);
    setVoiceApiUrl(tagged.url().toString());
    voice->start("session-1");
    ASSERT_TRUE(playUntil([&] { return recognisedText.has_value(); }));
    EXPECT_EQ(recognisedText, "alternative 方案ASRalt");
}

TEST_F(VoiceInChat, TappingTheWaveStopsListeningAndBringsTheInputBarBack)
{
    voice->start("session-1");
    ASSERT_TRUE(playUntil([&] { return !floating.isEmpty(); }));
    click(bar->voiceWaveView());
    EXPECT_FALSE(microphone->isOpen());
    EXPECT_EQ(inputBarRestored, 1);
    EXPECT_FALSE(topView);
    ASSERT_TRUE(waitUntil([&] { return speech.openSessions() == 0; }));
    // Time for a late notice or result to arrive; without it the two checks below could pass
    // merely by being early.
    pumpFor(100ms);
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_FALSE(recognisedText);
}

// Shows that clear() drops the service client and the failure count with it. One failure, a clear
// and one more failure give the milder notice twice, where two failures in a row would turn voice
// off.
TEST_F(VoiceInChat, LeavingTheChatInMidSentenceReleasesTheMicrophoneAndForgetsTheFailures)
{
    // Port 1 of this machine, where no speech service listens, so the connection fails quickly and
    // without a network.
    setVoiceApiUrl("wss://127.0.0.1:1/asr");
    voice->start("session-1");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    EXPECT_EQ(voice->asrService()->retryCount(), 1);

    setVoiceApiUrl(speech.url().toString());
    voice->start("session-1");
    ASSERT_TRUE(playUntil([&] { return microphone->isOpen(); }));
    voice->clear();
    EXPECT_FALSE(microphone->isOpen());
    EXPECT_FALSE(voice->asrService());
    ASSERT_TRUE(waitUntil([&] { return speech.openSessions() == 0; }));

    // A new client: the next failure is the first again.
    setVoiceApiUrl("wss://127.0.0.1:1/asr");
    voice->start("session-1");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
    EXPECT_THAT(notices, ElementsAre(AsrService::tryLaterNotice, AsrService::tryLaterNotice));
    EXPECT_EQ(disabled, 0);
}

// Two starts on one controller with no clear() between them, so the count runs on: the second
// failure brings the other notice and one microphoneDisabled. The input bar comes back after each
// failure, hence 2.
TEST_F(VoiceInChat, TheSecondFailureTurnsVoiceOff)
{
    setVoiceApiUrl("wss://127.0.0.1:1/asr");
    voice->start("session-1");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    voice->start("session-1");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices.value(1), AsrService::useKeyboardNotice);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(inputBarRestored, 2);
}

TEST_F(VoiceInChat, WithoutAMicrophoneTheNoticeCoversTheScreenUntilTheCustomerHasReadIt)
{
    int restored = 0;  // Outlives the controller, which still says so when it goes.
    // Names a recording that does not exist, so there is nothing to open.
    WavFileMicrophone none(folder.filePath("missing.wav"));
    VoiceController deaf(none);
    deaf.setNoticeHost(window.get());
    QObject::connect(&deaf, &VoiceController::inputBarWanted, [&] { ++restored; });
    deaf.start("session-1");
    ASSERT_TRUE(waitUntil([&] { return restored == 1; }));
    ASSERT_TRUE(deaf.microphonePopView());
    EXPECT_TRUE(deaf.microphonePopView()->isVisible());
    click(window.get(), MicrophonePopview::buttonTitle);
    // The button hides the notice but leaves the object alive, since it is still asked for here.
    EXPECT_FALSE(deaf.microphonePopView()->isVisible());
}

TEST_F(VoiceInChat, AFrameThatCannotBeWrittenIsReportedToTheServiceLog)
{
    HandMicrophone hand;
    VoiceController stalled(hand);
    // The service stops reading for 30 s, longer than the test runs, so what is sent piles up on
    // the sending side.
    speech.failNext({.kind = bank::SpeechFault::Kind::stallReading, .stall = 30s});
    stalled.start("session-9");
    ASSERT_TRUE(waitUntil([&] { return hand.isOpen(); }));
    hand.play(QByteArray(speechAudio::frameBytes, 'a'));
    pumpFor(300ms);
    // 40 MB is far more than the socket's buffers hold, so this write stays unfinished; the single
    // frame before it could slip through.
    hand.play(QByteArray(40'000'000, 'b'));
    pumpFor(1s);
    // Moves past the limit for a write, which is what turns the stalled frame into the report
    // checked below.
    advance(AsrService::writeTimeout);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/sysLog/saveSysLog") == 1; }));
    const QJsonObject report = jsonOf(bank->received("/flow/sysLog/saveSysLog").value(0).body).toObject();
    EXPECT_EQ(report.value("sessionId"), "session-9");
    EXPECT_EQ(report.value("method"), "websocketConnect");
    EXPECT_EQ(report.value("result"), "writeTimeoutError");
    EXPECT_EQ(report.value("httpStatusCode"), "0");
    EXPECT_EQ(report.value("errorMsg"), "Timed out waiting for the socket to be ready for a write");
    EXPECT_EQ(report.value("remark"), "");
    EXPECT_FALSE(hand.isOpen());
}

TEST_F(VoiceInChat, ThePositionIsReadOnlyAfterTheCustomerAgreesInTheDialogThatDimsTheWholeScreen)
{
    // The chat below its header: the dialog that it asks for dims the header as well.
    auto *header = new Box(palette::white);
    header->setParent(window.get());
    header->setGeometry(0, 0, window->width(), 44);
    auto *chat = new Box(palette::white);
    chat->setParent(window.get());
    chat->setGeometry(0, 44, window->width(), window->height() - 44);
    header->show();
    chat->show();
    FixedLocation location({25.0478, 121.517});
    location.setConsentPrompt(locationConsentPrompt(chat));
    location.requestAuthorization();
    pumpEvents();
    EXPECT_THAT(visibleTexts(window.get()), Contains("允許使用你的位置？"));
    const QList<Alert *> dialogs = window->findChildren<Alert *>();
    // The search takes in hidden alerts and nested ones, so the dialog is picked by being visible
    // and by its question.
    const auto found = std::ranges::find_if(dialogs, [](const Alert *alert) {
        return alert->isVisible() && visibleTexts(alert).contains(u"允許使用你的位置？"_qs);
    });
    ASSERT_NE(found, dialogs.end());
    const Alert *dialog = *found;
    // The dialog's corner is turned into window coordinates before comparing. The prompt was given
    // the chat, which starts at y = 44, yet the dialog must also cover the header at 0 to 44.
    EXPECT_TRUE(QRect(dialog->mapTo(window.get(), QPoint()), dialog->size()).contains(header->geometry()));
    expectWellDrawn(*this, window.get(), "location_consent");
    click(window.get(), "允許");
    pumpEvents();
    EXPECT_EQ(location.authorization(), LocationAuthorization::granted);

    // A separate location, so the consent granted above cannot answer for this one.
    FixedLocation refused({25, 121});
    refused.setConsentPrompt(locationConsentPrompt(window.get()));
    refused.requestAuthorization();
    pumpEvents();
    click(window.get(), "不允許");
    pumpEvents();
    EXPECT_EQ(refused.authorization(), LocationAuthorization::denied);
}

}  // namespace
}  // namespace kivra::test
