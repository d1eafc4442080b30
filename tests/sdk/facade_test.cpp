/*
 * Tests the chat's public entry points as a host uses them: the facade, and the bridge that offers
 * the same with optional values. A start stores the settings and slides a chat over the window; a
 * close empties the session and answers once the chat has gone. The fixture supplies the window
 * and finds chats among its children, so a test sees what is shown without asking the facade. Time
 * has to be advanced for slides to end. The session id and the shared facade are common to the
 * process, so tests set or close them explicitly.
 */
#include "support/window.h"

#include "settings/settings.h"
#include "ui/chat/kivra_navigation_controller.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view.h"

#include <kivra/kivra_chat_bot.h>
#include <kivra/message_core.h>

#include <QWebEnginePage>

namespace kivra::test {
namespace {

/// A host that writes down what it hears, and answers a code check at once.
struct RecordingHost final : KivraChatBotVerifyDelegate, MessageCoreVerifyDelegate {
    // Both interfaces write into this one list, so a test can check the order of events. The
    // "bridge" prefix tells which way an event came.
    QStringList heard;

    void checkVerifyCode(const QString &code, const QString &messageID, const Answer &completion) override
    {
        heard << "check " + code + " " + messageID;
        // Answers inside the call, so tests can check the result without advancing time.
        completion("0000");
    }
    void goToPXW(const QString &place, const QString &a, const QString &b, const QString &c, const QString &d,
                 const QString &extra) override
    {
        // Empty fields stay visible between the bars: "go|KivraExpire|||||" is a place followed by
        // five empty values.
        heard << QStringList{"go", place, a, b, c, d, extra}.join('|');
    }
    void onRequestSessionRevive() override { heard << "revive"; }

    void messageCoreCheckVerifyCode(const std::optional<QString> &code, const std::optional<QString> &,
                                    const MessageCoreVerifyDelegate::Handler &handler) override
    {
        // An absent value is written as "-", which sets it apart from an empty one.
        heard << "bridge check " + code.value_or("-");
        handler("ok");
    }
    void messageCoreGoToPXW(const std::optional<QString> &place, const std::optional<QString> &,
                            const std::optional<QString> &, const std::optional<QString> &,
                            const std::optional<QString> &, const std::optional<QString> &) override
    {
        heard << "bridge go " + place.value_or("-");
    }
    void messageCoreOnRequestSessionRevive() override { heard << "bridge revive"; }
};

class Facade : public Fixture {
public:
    Facade() { window = makeWindow(); }

    /// The chats that lie over the window, sliding or shown.
    QList<KivraNavigationController *> chats() const { return window->findChildren<KivraNavigationController *>(); }

    std::function<void(const QString &)> recordInto(QStringList &answers)
    {
        // Holds the list by reference: it has to outlive any close whose answer is still to come.
        return [&answers](const QString &result) { answers << result; };
    }

    // Declared before the facade, so it is destroyed after it.
    std::unique_ptr<QWidget> window;
    KivraChatBot facade;
};

TEST_F(Facade, ClosingAChatThatWasNeverOpenedAnswersAtOnceAndLeavesTheSession)
{
    KivraChatBotSDKSharedProperty::shared().aSessionId = "S1";
    QStringList answers;
    // No time is advanced here: "9999" comes within the call, and the session id set above is left
    // alone.
    facade.closeSDK(recordInto(answers));
    EXPECT_THAT(answers, ElementsAre("9999"));
    EXPECT_EQ(facade.getSessionId(), "S1");
}

TEST_F(Facade, OpeningStoresTheSettingsAndSlidesTheChatOverTheWindow)
{
    facade.flowApiUrl = "https://chat.bank.example/flow/";
    facade.loginToken = "secret-token";
    facade.accountNameList = "王小明";
    facade.clearFlag = "NO";
    facade.activeSDK();
    facade.flowApiUrl = "https://elsewhere.example/";  // Seen only at the next start.
    advance(1s);

    // Reads the settings back from where the start stored them, not from the facade's fields.
    const SDKObjects settings;
    EXPECT_EQ(settings.flowApiUrl, "https://chat.bank.example/flow/");
    EXPECT_EQ(settings.loginToken, "secret-token");
    EXPECT_EQ(settings.clearFlag, "NO");
    // The token is readable through the settings object, yet its key is absent from the plain
    // settings: it must not be written there with the rest.
    EXPECT_EQ(platform().settings->text("SDKObjectsloginToken"), std::nullopt);

    ASSERT_THAT(chats(), SizeIs(1));
    KivraNavigationController *chat = chats().first();
    EXPECT_TRUE(chat->isPresented());
    EXPECT_EQ(chat->geometry(), window->rect());
    ASSERT_TRUE(chat->chatScreen());
    EXPECT_EQ(chat->topPage(), chat->chatScreen());
    EXPECT_EQ(chat->chatScreen()->nameList, "王小明");
    EXPECT_TRUE(chat->chatScreen()->isVisible());
}

TEST_F(Facade, AChatOfTextStartsNoWebEngineHoweverLongItIsOpen)
{
    // Earlier tests of this process may have started the engine: what a host's first chat does is seen in a process
    // of its own.
    if (!isFreshProcess()) {
        runInFreshProcess();
        return;
    }
    facade.activeSDK();
    advance(5s);
    ASSERT_THAT(chats(), SizeIs(1));
    EXPECT_TRUE(chats().first()->isPresented());
    EXPECT_FALSE(WebEngine::ifStarted());
    QStringList answers;
    facade.closeSDK(recordInto(answers));
    advance(1s);
    facade.activeSDK();  // Nor does the next chat.
    advance(5s);
    EXPECT_FALSE(WebEngine::ifStarted());
}

TEST_F(Facade, ClosingEmptiesTheSessionAtOnceAndAnswersWhenTheChatHasGone)
{
    facade.activeSDK();
    advance(1s);
    // Set after the start, so that the close has a session to empty.
    KivraChatBotSDKSharedProperty::shared().aSessionId = "S1";

    QStringList answers;
    facade.closeSDK(recordInto(answers));
    // The session is emptied within the call, while the answer waits until the chat has slid away.
    EXPECT_EQ(facade.getSessionId(), "");
    EXPECT_THAT(answers, IsEmpty());
    advance(1s);
    EXPECT_THAT(answers, ElementsAre("0000"));
    EXPECT_THAT(chats(), IsEmpty());

    facade.closeSDK(recordInto(answers));  // Again, with nothing left to close: it still completes, the same way.
    advance(1s);
    EXPECT_THAT(answers, ElementsAre("0000", "0000"));
}

TEST_F(Facade, ASecondStartClosesTheChatItShowsFirst)
{
    facade.activeSDK();
    advance(1s);
    // The pointer becomes null when the object is destroyed, so the check below proves that the
    // first chat was deleted and not merely hidden.
    QPointer<KivraNavigationController> first = chats().first();
    facade.activeSDK();
    advance(1s);
    EXPECT_FALSE(first);
    ASSERT_THAT(chats(), SizeIs(1));
    EXPECT_TRUE(chats().first()->isPresented());

    QStringList answers;
    facade.closeSDK(recordInto(answers));
    advance(1s);
    // One answer for the one close that was asked for; closing the first chat on the way to the
    // second adds none.
    EXPECT_THAT(answers, ElementsAre("0000"));
    EXPECT_THAT(chats(), IsEmpty());
}

TEST_F(Facade, TheBridgeAndTheFacadeCloseOnlyTheirOwnChat)
{
    MessageCoreObjcClass bridge;
    bridge.activeSDK();
    advance(1s);
    QStringList answers;
    // The facade did not open the chat on show, so it answers "9999" as if there were none, and
    // the bridge's chat stays.
    facade.closeSDK(recordInto(answers));
    advance(1s);
    EXPECT_THAT(answers, ElementsAre("9999"));
    EXPECT_THAT(chats(), SizeIs(1));

    bridge.closeSDK(recordInto(answers));
    advance(1s);
    EXPECT_THAT(answers, ElementsAre("9999", "0000"));
    EXPECT_THAT(chats(), IsEmpty());
}

TEST_F(Facade, WithoutAWindowTheSettingsAreStoredAndNothingIsShown)
{
    // From here on chats() must not be called, since it looks through the window.
    window.reset();
    facade.customerData = R"({"name":"王小明"})";
    facade.activeSDK();
    advance(1s);
    EXPECT_EQ(SDKObjects().customerData, R"({"name":"王小明"})");

    QStringList answers;
    facade.closeSDK(recordInto(answers));
    advance(1s);
    // The start counts even though nothing was shown: the close answers "0000", not the "9999" of
    // a facade that was never started.
    EXPECT_THAT(answers, ElementsAre("0000"));
}

TEST_F(Facade, EventsReachTheDelegateWhileItLives)
{
    QStringList answers;
    facade.checkVerifyCode("123456", "M1", recordInto(answers));  // Nobody listens: nothing happens.
    EXPECT_THAT(answers, IsEmpty());

    auto host = std::make_shared<RecordingHost>();
    // This pointer owns the host and the facade's delegate does not keep it alive, so the reset
    // below ends it.
    facade.delegate = host;
    deployment().productionDownloadHost = "www.bank.example";
    deployment().developmentDomainWord = "dev";
    // The address does not contain the development word set above, and the download page expected
    // below lies on the production host.
    facade.flowApiUrl = "https://chat.bank.example/";
    facade.activeSDK();
    facade.checkVerifyCode("123456", "M1", recordInto(answers));
    facade.goToPXW("KivraExpire", "", "", "", "", "");
    facade.goToNewKVA();
    facade.onRequestSessionRevive();
    const QString downloadPage = "https://www.bank.example/dorvelbk/promo/event/ebanking/product/appdownload/"
                                 "index.html?action=NewKV&channel=chatbot&type=app";
    // The page address arrives as the last value, with the place and the four before it empty.
    EXPECT_THAT(host->heard,
                ElementsAre("check 123456 M1", "go|KivraExpire|||||", "go||||||" + downloadPage, "revive"));
    EXPECT_THAT(answers, ElementsAre("0000"));

    host.reset();
    facade.onRequestSessionRevive();  // The delegate is gone: dropped.
}

TEST_F(Facade, TheBridgeRemovesAbsentSettingsAndForwardsOnlyWithAHandler)
{
    // Stores both values through the shared facade first, so that the bridge has something to
    // remove.
    KivraChatBot::shared().clearFlag = "NO";
    KivraChatBot::shared().loginToken = "token";
    KivraChatBot::shared().activeSDK();
    MessageCoreObjcClass bridge;
    // An absent value removes what an earlier start stored instead of leaving it in place.
    bridge.setClearFlag(std::nullopt);
    bridge.setLoginToken(std::nullopt);
    bridge.setVoiceApiUrl("wss://voice.bank.example/");
    bridge.activeSDK();
    const SDKObjects settings;
    EXPECT_EQ(platform().settings->text("SDKObjectsclearFlag"), std::nullopt);
    // Through the settings object a removed token reads as empty text, not as absent.
    EXPECT_EQ(settings.loginToken, "");
    EXPECT_EQ(settings.voiceApiUrl, "wss://voice.bank.example/");

    auto host = std::make_shared<RecordingHost>();
    bridge.setDelegate(host);
    QStringList answers;
    // The handler is empty, so the check is not passed on: the list below begins with the second
    // code.
    bridge.verifyCodeFunc("1", "M1", {});
    bridge.verifyCodeFunc("2", "M2", [&](const std::optional<QString> &result) { answers << result.value_or("-"); });
    bridge.goToPXWFunc(std::nullopt, "", "", "", "", "");
    bridge.onRequestSessionReviveFunc();
    EXPECT_THAT(host->heard, ElementsAre("bridge check 2", "bridge go -", "bridge revive"));
    EXPECT_THAT(answers, ElementsAre("ok"));
    EXPECT_EQ(bridge.getVersion(), KivraChatBot::shared().getVersion());

    // The shared facade is not the fixture's own, so its chat is closed here along with the
    // bridge's. An empty handler is accepted, and the advance lets both closes finish before the
    // window goes.
    KivraChatBot::shared().closeSDK({});
    bridge.closeSDK({});
    advance(1s);
}

}  // namespace
}  // namespace kivra::test
