#include "end_to_end/chat_fixture.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/input/base_accessory_view.h"
#include "ui/kit/label.h"

#include "bank/speech_service.h"
#include "speech/speech_fixture.h"

#include <QFile>

namespace kivra::test {
namespace {

/// The chat with a recording in place of the microphone, and the bank's speech service.
class Speaking : public ChatFixture {
public:
    Speaking()
    {
        KivraChatBot::setStandIns(writeRecording(folder, 2s), std::nullopt);
        KivraChatBot::shared().voiceApiUrl = speech.url().toString();
        KivraChatBot::shared().customerData = {};  // A host that offers voice, whatever the last test's did.
        deployment().speechKey = "qz.lorvem.bnt.wyx";
    }

    ~Speaking() override { KivraChatBot::setStandIns({}, std::nullopt); }

    // As a member it exists before the constructor's body asks for its url(), and it goes before
    // the base fixture whose bank gave it the leaf.
    bank::SpeechService speech{bank.leaf()};
};

TEST_F(Speaking, ASpokenQuestionIsShownAsItStandsAndSentWithItsAlternatives)
{
    KivraChatBot::shared().accountNameList = u"王小明,陳美麗"_qs;
    open();
    bank->setBot(false);
    click(window.get(), "語音輸入");
    // Must stop the test on failure, since last() below needs a list that is not empty.
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(20ms);
            return !sentMessages().isEmpty();
        },
        20s));
    const QJsonObject sent = sentMessages().last();
    EXPECT_EQ(sent.value("textMessage"), "我想查詢帳戶餘額");
    EXPECT_EQ(sent.value("parameter").toObject().value("inputType"), "3");
    EXPECT_THAT(sent.value("parameter").toObject().value("alternatives").toArray(), SizeIs(2));
    advance(1s);
    EXPECT_THAT(bubbles(), Contains("> 我想查詢帳戶餘額"));
    EXPECT_FALSE(platform().microphone->isOpen());
    EXPECT_EQ(speech.sessions().value(0).start.value("contact_list"), u"王小明,陳美麗"_qs);  // The host's, as opened.
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Speaking, AHostThatOffersNoVoiceGreysTheMicrophone)
{
    KivraChatBot::shared().customerData = R"({"voiceAvailable":"0"})";
    open();
    click(window.get(), "語音輸入");
    // There is no event to wait for when nothing should happen, so the chat gets a second in which
    // it could have opened the microphone.
    advance(1s);
    EXPECT_NE(chat()->inputBar().baseAccessoryView()->accessoryTypes(), AccessoryViewTypes::voice);
    EXPECT_FALSE(platform().microphone->isOpen());
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

/// Plays a voice session from the tap on the microphone until it ends, at the pace of the wall clock.
void speakUntilDone(Speaking &test, bank::SpeechService &speech)
{
    // Counted before the tap, so that a session closed earlier does not end the wait: on a second
    // call this is 1, and only a list of 2 or more will do.
    const qsizetype before = speech.sessions().size();
    click(test.window.get(), "語音輸入");
    EXPECT_TRUE(waitUntil(
        [&] {
            test.advance(20ms);
            const QList<bank::SpeechSession> sessions = speech.sessions();
            return sessions.size() > before && sessions.last().closed;
        },
        30s));
    pumpFor(200ms);
    test.advance(1s);
}

TEST_F(Speaking, AFloodOfInterimResultsOrAHugeOneLeavesTheWindowAnswering)
{
    open();
    bank->setBot(false);
    speech.failNext({.kind = bank::SpeechFault::Kind::floodInterims, .count = 20'000});
    // Started after open(), so that the work of opening the chat is not measured.
    StallProbe flood;
    speakUntilDone(*this, speech);
    EXPECT_LT(flood.longestWork(), workBound());
    EXPECT_LT(flood.longest(), stallBound());
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "我想查詢帳戶餘額");  // The session went on as usual.

    advance(1s);
    speech.failNext({.kind = bank::SpeechFault::Kind::hugeInterim, .count = 20'000'000});
    StallProbe huge;
    speakUntilDone(*this, speech);
    EXPECT_LT(huge.longestWork(), workBound());
    EXPECT_LT(huge.longest(), stallBound());
    // Still the one message of the flooded session: the huge interim result added none.
    EXPECT_EQ(sentMessages().size(), 1);
    EXPECT_EQ(bubbles().last(), AsrService::tryLaterNotice);
}

TEST_F(Speaking, ASentenceLongerThanAnyoneSpeaksIsNotSentAndTheCustomerHearsSo)
{
    open();
    bank->setBot(false);
    // Both lengths run in the same chat, so the list of sent messages must stay empty across the
    // two rounds.
    for (const qsizetype length : {qsizetype(1'000), qsizetype(1'000'000)}) {
        SCOPED_TRACE(length);
        speech.failNext({.kind = bank::SpeechFault::Kind::hugeFinal, .count = length});
        speakUntilDone(*this, speech);
        EXPECT_THAT(sentMessages(), IsEmpty());
        EXPECT_THAT(bubbles().last(), HasText("很抱歉，目前語音辦識異常"));
        for (const QString &text : bubbles())
            EXPECT_FALSE(text.startsWith("> 說"));
    }
}

TEST_F(Speaking, WhatWasHeardKeepsAQuarterOfTheScreenFreeAtItsRightAfterTheWindowChanges)
{
    window->resize(400, 700);
    open();
    bank->setBot(false);
    click(window.get(), "語音輸入");
    QWidget *heard = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(20ms);
            // What is heard so far, before the whole question is sent.
            const QList<Label *> lines = visibleViews<Label>(chat()->inputBar().baseAccessoryView()->topStackView());
            heard = lines.isEmpty() ? nullptr : lines.first();
            return heard != nullptr;
        },
        20s));
    // Becomes null if the resize destroys the line, so the check below fails instead of reading a
    // dead widget.
    const QPointer<QWidget> line = heard;
    window->resize(330, 700);
    pumpEvents();
    ASSERT_TRUE(line);
    const QWidget *holder = line->parentWidget();
    // QRect's right() is left + width - 1, hence the extra 1. A quarter of 330 is 82.5, rounded to
    // 83; a margin kept from the old width of 400 would be 100.
    EXPECT_EQ(holder->width() - line->geometry().right() - 1, qRound(0.25 * 330));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Speaking, WithoutAMicrophoneTheNoticeDimsTheTitleBarAsItDimsTheChat)
{
    KivraChatBot::setStandIns(folder.filePath("missing.wav"), std::nullopt);
    open();
    bank->setBot(false);
    click(window.get(), "語音輸入");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return findView(window.get(), "我知道了") != nullptr; }));
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(4, 4)).name(), QColor(shown.pixel(4, 50)).name()) << "the title bar and the chat";
    // Without this, the two equal colours above would also pass if neither part were dimmed.
    EXPECT_NE(shown.pixel(4, 4), palette::Contents::window.rgb());
}

}  // namespace
}  // namespace kivra::test
