/*
 * Checks when a saved conversation is shown again, dropped, or held in memory only, by running
 * ChatHistory against the platform's settings and credential store. Most tests take the same path:
 * customer() stores a login token and a clear flag, checkHadHistory() decides whether the saved
 * conversation belongs to that customer and records the owner, append() adds to it, and another
 * ChatHistory plays the next start of the chat. Ownership rests on a digest of the token in the
 * credential store, so the tests that swap that store decide whether an owner can be told or
 * recorded. The last tests cover the filter for the saved copy and the data relayed when a chat
 * starts.
 */
#include "conversation/chat_history.h"
#include "conversation/chat_session.h"
#include "conversation/transfer_channel.h"
#include "settings/settings.h"
#include "support/fixture.h"
#include "support/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace kivra::test {
namespace {

class History : public Fixture {
public:
    void customer(const QString &token, const QString &clearFlag)
    {
        storeSettings({.loginToken = token, .clearFlag = clearFlag});
    }

    // Builds the envelope through the JSON decoder, as for a message from the bank. The text is
    // pasted into the JSON unescaped, so it must hold no quote or backslash. The envelope has no
    // msgId.
    static ChatHistory::Envelope said(const QString &text)
    {
        return json::decodeBytes<ChatHistory::Envelope>(
            QString(R"({"role":"bot","content":[{"type":1,"text":"%1"}]})").arg(text).toUtf8());
    }

    // A missing width or height becomes -1, so a record that was not measured gives QSizeF(-1,
    // -1), which equals the default QSizeF() that the tests compare with.
    static QList<QSizeF> sizesOf(const QList<ChatHistory::Envelope> &envelopes)
    {
        QList<QSizeF> sizes;
        for (const ChatHistory::Envelope &envelope : envelopes) {
            const DorvelContent record = envelope.content.value(0);
            sizes << QSizeF(record.htmlWidth.value_or(-1), record.htmlHeight.value_or(-1));
        }
        return sizes;
    }

    // An envelope whose first record has no text still adds "-", so the list has one entry for
    // each envelope and shows both count and order.
    static QStringList textsOf(const QList<ChatHistory::Envelope> &envelopes)
    {
        QStringList texts;
        for (const ChatHistory::Envelope &envelope : envelopes)
            texts << envelope.content.value(0).text.value_or("-");
        return texts;
    }
};

TEST_F(History, TheSessionIdDependsOnTheTokenAndTheSuffixAlone)
{
    // An MD5 digest is 32 hexadecimal characters, of which the id keeps the first 22. Token and
    // suffix are joined without a separator.
    EXPECT_EQ(sessionIdFor("token", "abc"),
              QString(QCryptographicHash::hash("tokenabc", QCryptographicHash::Md5).toHex()).left(22));
    EXPECT_THAT(sessionIdFor("token", "abc"), SizeIs(22));
    EXPECT_NE(sessionIdFor("token", "abc"), sessionIdFor("token", "abd"));

    customer("token", "NO");
    deployment().sessionIdSuffix = "abc";
    ChatSession session;
    session.start();
    EXPECT_EQ(session.aSessionId(), sessionIdFor("token", "abc"));
    // The static accessor has to name the same session as the object, since callers of either must
    // reach one conversation.
    EXPECT_EQ(KivraChatBotSDKSharedPropertyWrapper::aSessionId(), session.aSessionId());
}

TEST_F(History, TheSameCustomerWhoKeepsItFindsTheConversationAgain)
{
    customer("token", "NO");
    ChatHistory first;
    EXPECT_THAT(first.checkHadHistory(), IsEmpty());  // Makes this customer the owner.
    first.append(said("一"));
    first.append(said("二"));

    ChatHistory again;
    EXPECT_THAT(textsOf(again.checkHadHistory()), ElementsAre("一", "二"));
    EXPECT_THAT(textsOf(again.allContents()), ElementsAre("一", "二"));
    // The owner is stored as a digest, which is enough to compare customers and keeps the token
    // itself out of this entry.
    EXPECT_EQ(platform().credentials->value(loginTokenKey), ownerDigest("token"));
    EXPECT_NE(platform().credentials->value(loginTokenKey), "token");
}

TEST_F(History, AMeasuredPageIsFoundByItsIdentifierAndItsSizeComesBack)
{
    customer("token", "NO");
    ChatHistory first;
    first.checkHadHistory();
    const ChatHistory::Envelope live = said("一");
    first.append(live);
    first.append(said("二"));
    // The size is matched by the identifier of the appended record, not by position: it lands on
    // the first record although another was appended after it.
    first.keepPageSize(live.content.value(0).identifierKey.value, {240, 100});
    // An unknown identifier is ignored; the second record still comes back without a size below.
    first.keepPageSize("no such record", {1, 1});

    // A record read back has a new identifier, which is the one that finds it.
    ChatHistory again;
    const QList<ChatHistory::Envelope> shown = again.checkHadHistory();
    ASSERT_THAT(sizesOf(shown), ElementsAre(QSizeF(240, 100), QSizeF()));
    EXPECT_NE(shown[0].content.value(0).identifierKey.value, live.content.value(0).identifierKey.value);
    again.keepPageSize(live.content.value(0).identifierKey.value, {1, 1});
    // The records are measured in reverse order, and the first for the second time: its 240 by 100
    // becomes 240 by 120, so the later size wins.
    again.keepPageSize(shown[1].content.value(0).identifierKey.value, {240, 50});
    again.keepPageSize(shown[0].content.value(0).identifierKey.value, {240, 120});
    EXPECT_THAT(sizesOf(again.allContents()), ElementsAre(QSizeF(240, 120), QSizeF(240, 50)));

    // A third start proves that both sizes reached the saved history and not just the object
    // above, and that measuring again added no record.
    ChatHistory last;
    EXPECT_THAT(sizesOf(last.checkHadHistory()), ElementsAre(QSizeF(240, 120), QSizeF(240, 50)));
    EXPECT_THAT(textsOf(last.allContents()), ElementsAre("一", "二"));
}

TEST_F(History, AnotherCustomerOrAnotherFlagStartsAfresh)
{
    // The first pair changes the token, the others the flag. Just the exact "NO" keeps a
    // conversation: "no" in lower case and an empty flag drop it as "YES" does.
    for (const auto &[token, flag] : {std::pair{"other", "NO"}, {"token", "YES"}, {"token", "no"}, {"token", ""}}) {
        // Makes "token" the owner again, because the round before may have ended with another
        // customer.
        customer("token", "NO");
        ChatHistory saved;
        saved.checkHadHistory();
        saved.append(said("一"));

        customer(token, flag);
        ChatHistory next;
        EXPECT_THAT(next.checkHadHistory(), IsEmpty()) << token << " " << flag;
        // A dropped history reads as nothing at all, which differs from an empty list.
        EXPECT_EQ(next.getMessages(), std::nullopt);
        EXPECT_EQ(platform().credentials->value(loginTokenKey), ownerDigest(token));
    }
}

TEST_F(History, AnOwnerThatCannotBeToldLeavesTheSavedHistoryAloneUnlessTheHostClearsIt)
{
    // Unreachable is not the same as an answer that no owner is stored: here the chat cannot tell
    // whose conversation the file holds.
    struct SilentKeyring final : CredentialStore {
        CredentialLookup load(const QString & /*account*/) override { return Unreachable{}; }
    };
    for (const QString flag : {"NO", "YES"}) {
        customer("token", "NO");
        ChatHistory saved;
        saved.checkHadHistory();
        saved.append(said("一"));
        // The raw bytes are compared later, so a rewrite that kept the same texts but changed the
        // file would show as well.
        const std::optional<QByteArray> before = savedHistoryFile();
        const std::shared_ptr<CredentialStore> keyring = platform().credentials;

        platform().credentials = std::make_shared<SilentKeyring>();
        customer("token", flag);
        ChatHistory unsure;
        EXPECT_THAT(unsure.checkHadHistory(), IsEmpty());
        // Appending still succeeds, because the message is held in memory while the file stays out
        // of reach.
        EXPECT_TRUE(unsure.append(said("二")));
        // Neither a deletion nor another check may change the file as long as its owner is unknown
        // and the flag is "NO".
        unsure.deleteMessage();
        unsure.checkHadHistory();
        // With "NO" the file is byte for byte as before. With "YES" it is gone, since clearing on
        // the host's request does not need to know the owner.
        EXPECT_EQ(savedHistoryFile(), flag == "NO" ? before : std::nullopt) << flag;

        // The real store goes back in so that its owner entry can be read, and so that the next
        // round can save under a known owner.
        platform().credentials = keyring;
        EXPECT_EQ(platform().credentials->value(loginTokenKey), ownerDigest("token"));
    }
}

TEST_F(History, WithoutAnAnsweringKeyringTheConversationComesBackForTheSameCustomerUntilTheApplicationEnds)
{
    struct SilentKeyring final : CredentialStore {
        CredentialLookup load(const QString & /*account*/) override { return Unreachable{}; }
    };
    customer("token", "NO");
    ChatHistory saved;
    saved.checkHadHistory();
    saved.append(said("一"));
    const std::optional<QByteArray> before = savedHistoryFile();

    platform().credentials = std::make_shared<SilentKeyring>();
    ChatHistory first;
    // The file holds "一", but it is not shown, because nobody can confirm that it belongs to this
    // customer.
    EXPECT_THAT(first.checkHadHistory(), IsEmpty());
    first.append(said("二"));
    // A new object finds "二", so what is kept without a keyring outlives the ChatHistory that
    // appended it. The saved "一" stays hidden.
    EXPECT_THAT(textsOf(ChatHistory().checkHadHistory()), ElementsAre("二"));  // Closed and opened again.

    // The conversation in memory is tied to its token as well: another customer does not get to
    // see "二".
    customer("other", "NO");
    EXPECT_THAT(ChatHistory().checkHadHistory(), IsEmpty());
    customer("token", "YES");
    EXPECT_THAT(ChatHistory().checkHadHistory(), IsEmpty());
    customer("token", "NO");
    EXPECT_THAT(ChatHistory().checkHadHistory(), IsEmpty());  // The host asked for it to go.
    EXPECT_EQ(savedHistoryFile(), std::nullopt);
    // Guards the check above, which would also pass if no file had ever been written.
    EXPECT_NE(before, std::nullopt);
}

TEST_F(History, ACustomerWhomTheKeyringWillNotTakeAsOwnerIsKeptInMemoryOnly)
{
    // Refuses each save but leaves load() to the base class, so the failure shows up when the new
    // owner is to be recorded.
    struct RefusingKeyring final : CredentialStore {
        bool save(const QString & /*account*/, const std::optional<QString> & /*secret*/) override { return false; }
    };
    customer("token", "NO");
    ChatHistory saved;
    saved.checkHadHistory();
    saved.append(said("一"));

    platform().credentials = std::make_shared<RefusingKeyring>();
    customer("other", "NO");
    ChatHistory next;
    EXPECT_THAT(next.checkHadHistory(), IsEmpty());
    // The first customer's file is removed although the new owner could not be stored.
    EXPECT_EQ(savedHistoryFile(), std::nullopt);
    next.append(said("二"));  // The keyring may still name the first customer.
    // Were "二" written now, a store that still names the first customer would hand it to that
    // customer at the next start. A file is therefore written only under an owner that was
    // recorded.
    EXPECT_EQ(savedHistoryFile(), std::nullopt);
}

TEST_F(History, ASavedConversationThatCannotBeReadNowIsNeitherShownNorTouchedAndComesBackLater)
{
    customer("token", "NO");
    ChatHistory saved;
    saved.checkHadHistory();
    saved.append(said("一"));

    // A folder where the file belongs cannot be opened for reading, as a file without access or descriptors cannot.
    const QString file = savedHistoryPath();
    ASSERT_TRUE(QFile::rename(file, file + ".away"));
    ASSERT_TRUE(QDir().mkdir(file));
    ChatHistory unreadable;
    EXPECT_THAT(unreadable.checkHadHistory(), IsEmpty());
    // The message is accepted into memory. It is not merged into the file later: the last check
    // finds "一" alone.
    EXPECT_TRUE(unreadable.append(said("二")));
    EXPECT_THAT(consoleLog.join("\n"), HasText("cannot be read now"));

    // A folder can be removed only while it is empty, and QFile::rename() does not overwrite, so
    // these two steps also fail if something was written at that path meanwhile.
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::rename(file + ".away", file));
    EXPECT_THAT(textsOf(ChatHistory().checkHadHistory()), ElementsAre("一"));
}

TEST_F(History, TwoChatsOnOneHomeKeepEachOthersMessagesInTheOrderTheyCame)
{
    customer("token", "NO");
    // Settles the owner first, so that both chats below open a conversation that is already
    // theirs.
    ChatHistory().checkHadHistory();
    ChatHistory first;
    ChatHistory second;
    first.checkHadHistory();
    second.checkHadHistory();
    // Adds the msgId by which a message that comes twice is recognized; the customer's own words
    // from said() have none.
    const auto fromBank = [](const QString &text, const QString &msgId) {
        ChatHistory::Envelope envelope = said(text);
        envelope.msgId = msgId;
        return envelope;
    };
    first.append(said("一"));
    second.append(said("二"));
    first.append(fromBank("三", "m3"));
    // Both polled the bank's next message before either acknowledged it, and the second keeps it last.
    first.append(fromBank("四", "m4"));
    first.append(fromBank("五", "m5"));
    second.append(fromBank("四", "m4"));
    second.append(said("六"));
    // Seven appends give six texts: the second "m4" is dropped on reading, and "四" keeps its first
    // place, before "五".
    EXPECT_THAT(textsOf(ChatHistory().checkHadHistory()), ElementsAre("一", "二", "三", "四", "五", "六"));
}

TEST_F(History, AHistoryThatAnEarlierVersionWroteAsOneListOpensAndIsMovedOnce)
{
    customer("token-1", "NO");
    ChatHistory().checkHadHistory();
    QFile written(sourcePath("tests/conversation/history_as_one_list.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Puts the whole list under historyKey in the settings, where a start finds it and moves it to
    // the history file.
    ASSERT_TRUE(platform().settings->setData(historyKey, written.readAll()));

    for (int start = 0; start < 2; ++start) {
        ChatHistory history;
        const QList<ChatHistory::Envelope> shown = history.checkHadHistory();
        // The first start shows the 5 messages of the list, the second 6, because the first round
        // appended one.
        ASSERT_THAT(shown, SizeIs(5 + start));
        EXPECT_THAT(textsOf(shown)[1], "我想查匯率");
        EXPECT_THAT(textsOf(shown)[3], "謝謝");
        EXPECT_EQ(shown[2].msgId, "M2");
        EXPECT_THAT(shown[2].content.value(0).cards.value_or(QList<DorvelCard>{}), Not(IsEmpty()));
        // The settings value is gone after the first start, so the second start can read the
        // messages from the file alone.
        EXPECT_EQ(platform().settings->data(historyKey), std::nullopt);
        // The ids move along with the messages, so a message that the bank repeats is still
        // recognized afterwards.
        EXPECT_TRUE(history.holds("M3"));
        if (start == 0)
            history.append(said("又來了"));
    }
    EXPECT_THAT(textsOf(ChatHistory().checkHadHistory()).last(), "又來了");
}

TEST_F(History, EveryIdOfTheSavedHistoryIsKnownFromTheStartButNotThatOfAnUnfinishedLine)
{
    customer("token", "NO");
    ChatHistory().checkHadHistory();
    QList<ChatHistory::Envelope> saved;
    // Three pages of messages, M0 first, so that the single page read at the start cannot include
    // M0.
    for (int index = 0; index < 3 * ChatHistory::firstPage; ++index) {
        saved << said(QString::number(index));
        saved.last().msgId = QString("M%1").arg(index);
    }
    ASSERT_TRUE(ChatHistory::write(*platform().settings, saved));
    QFile file(savedHistoryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A line broken off within its JSON, as a process that ends while writing leaves it. Its id
    // must not count as held: the message is incomplete, and treating it as known would lose it.
    file.write(R"(n 0123 M-unfinished {"role":"bot","content":[{"type":1,"te)");
    file.close();

    ChatHistory history;
    ASSERT_THAT(history.checkHadHistory(), SizeIs(ChatHistory::firstPage));
    EXPECT_TRUE(history.holds("M0")) << "Beyond the pages read";
    EXPECT_TRUE(history.holds(QString("M%1").arg(3 * ChatHistory::firstPage - 1)));
    EXPECT_FALSE(history.holds("M-unfinished"));
    EXPECT_FALSE(history.holds("M-never"));
}

TEST_F(History, ASavedValueThatIsNoListOfEnvelopesCountsAsNone)
{
    customer("token", "NO");
    ChatHistory().checkHadHistory();
    // Valid JSON, but an object where a list is expected. It yields no history, creates no file
    // and is removed, so the next start does not meet it again.
    platform().settings->setData(historyKey, R"({"not":"a list"})");
    EXPECT_THAT(ChatHistory().checkHadHistory(), IsEmpty());
    EXPECT_EQ(savedHistoryFile(), std::nullopt);
    EXPECT_EQ(platform().settings->data(historyKey), std::nullopt);
}

TEST_F(History, TheSavedCopyKeepsWhatShowsAndSpendsOneTimeButtons)
{
    const auto envelope = json::decodeBytes<ChatHistory::Envelope>(R"({"role":"bot","content":[
        {"type":4,"linkList":[{"lText":"a"}]},
        {"type":1,"text":"t"},
        {"type":14,"billTitle":"b"},
        {"type":2,"cards":[{"cLinkDisable":"xyz"},{"cLinkDisable":"N"},{"cLinkDisable":""},{}]}
    ]})");
    const ChatHistory::Envelope kept = filterUnnecessaryMessage(envelope);
    // The records of type 4 and 14 are left out, and the others move up: the cards go from index 3
    // to index 1.
    ASSERT_THAT(kept.content, SizeIs(2));
    EXPECT_EQ(kept.content[0].text, "t");
    EXPECT_EQ(kept.content[0].isHistory, true);
    QList<std::optional<QString>> disabled;
    for (const DorvelCard &card : kept.content[1].cards.value())
        disabled << card.cLinkDisable;
    // Of the four cards only "xyz" changes, to "A". "N", an empty value and a missing one stay as
    // they are.
    EXPECT_THAT(disabled, ElementsAre("A", "N", "", std::nullopt));
    EXPECT_EQ(envelope.content[3].cards.value()[0].cLinkDisable, "xyz");  // What is shown keeps it.

    const auto onlyActions = json::decodeBytes<ChatHistory::Envelope>(R"({"content":[{"type":12,"widget":"w"}]})");
    EXPECT_THAT(filterUnnecessaryMessage(onlyActions).content, IsEmpty());
}

TEST(RelayData, CarriesTheCustomersRelayAndTheAnalyticsId)
{
    using Map = QMap<QString, QString>;
    const QString relay = R"({"relayToFlow":{"campaign":"A","ecid":"old"}})";
    // The id that is passed in replaces the "old" one of the relay; without one, the relay's own
    // value stays.
    EXPECT_EQ(deeplinkData(relay, "X"), (Map{{"campaign", "A"}, {"ecid", "X"}}));
    EXPECT_EQ(deeplinkData(relay, std::nullopt), (Map{{"campaign", "A"}, {"ecid", "old"}}));
    // The value 1 is a number, not a string, and is left out instead of being converted.
    EXPECT_EQ(deeplinkData(R"({"relayToFlow":{"n":1}})", "X"), (Map{{"ecid", "X"}}));
    // Text that does not parse gives nothing when there is no id either. An array does parse but
    // has no relay entry, so the id alone fills the map.
    EXPECT_EQ(deeplinkData("not json", std::nullopt), std::nullopt);
    EXPECT_EQ(deeplinkData("[]", "X"), (Map{{"ecid", "X"}}));
}

}  // namespace
}  // namespace kivra::test
