/*
 * Checks the replies built from a popup's record, without any window. One record with distinct
 * values in its confirming and closing fields goes through the answer functions, so a value taken
 * from the wrong field shows in the compared JSON. The nickname rules for validity, clipping and
 * greeting are checked beside them.
 */
#include "support/fixture.h"
#include "ui/overlays/overlay_answers.h"

namespace kivra::test {
namespace {

// Carries a passing for confirming but no closing parameter, and a title with two placeholders.
DorvelContent answerable()
{
    return json::decodeBytes<DorvelContent>(R"({
        "intent": "yes", "secondBotIntent": "yes2", "closeIntent": "no", "closeSecondBotIntent": "no2",
        "userAction": "act", "textMessage": "好的", "closeTextMessage": "不用了",
        "parameter": {"passing": "p1"}, "title": "%s 您好，%s！", "userName": "朋友"})");
}

TEST(Answers, TheBottomPopUpAnswersEachButtonFromItsOwnFieldsAndSharesTheAction)
{
    const OverlayAnswer confirm = cipNotifyAnswer(answerable(), true);
    EXPECT_EQ(confirm.text, "好的");
    EXPECT_EQ(confirm.parameter.kind, SendMsgParamType::Kind::cipNotify);
    EXPECT_EQ(confirm.parameter.parameter, jsonOf(R"({"intent":"yes","secondBotIntent":"yes2","userAction":"act",
                                                     "passing":"p1"})"));
    const OverlayAnswer cancel = cipNotifyAnswer(answerable(), false);
    EXPECT_EQ(cancel.text, "不用了");
    // No closing parameter: its passing is absent, not empty.
    EXPECT_EQ(cancel.parameter.parameter, jsonOf(R"({"intent":"no","secondBotIntent":"no2","userAction":"act"})"));

    // An empty record still yields the three fixed keys with empty strings, while passing is left
    // out.
    const OverlayAnswer bare = cipNotifyAnswer({}, true);
    EXPECT_EQ(bare.text, "");
    EXPECT_EQ(bare.parameter.parameter, jsonOf(R"({"intent":"","secondBotIntent":"","userAction":""})"));
}

TEST(Answers, TheNicknameDialogAnswersByHowItWasLeft)
{
    const DorvelContent record = answerable();
    // Nickname answers carry no userAction, though the record has one; sendType appears only when
    // the dialog was left by starting.
    EXPECT_EQ(nickNameAnswer(record, NickNameExit::confirmed, "小明").parameter.parameter,
              jsonOf(R"({"intent":"yes","secondBotIntent":"yes2","nickname":"小明","passing":"p1"})"));
    const OverlayAnswer cancelled = nickNameAnswer(record, NickNameExit::cancelled, "小明");
    EXPECT_EQ(cancelled.text, "不用了");
    EXPECT_EQ(cancelled.parameter.parameter, jsonOf(R"({"intent":"no","secondBotIntent":"no2"})"));
    // The last argument picks the sendType: true gives "1", false gives "2".
    EXPECT_EQ(nickNameAnswer(record, NickNameExit::started, "小明", true).parameter.parameter,
              jsonOf(R"({"intent":"yes","secondBotIntent":"yes2","sendType":"1","nickname":"小明","passing":"p1"})"));
    // Skipping still sends whatever the field holds.
    const OverlayAnswer skipped = nickNameAnswer(record, NickNameExit::started, "Ann", false);
    EXPECT_EQ(skipped.text, "好的");
    EXPECT_EQ(skipped.parameter.kind, SendMsgParamType::Kind::nickName);
    EXPECT_EQ(skipped.parameter.parameter,
              jsonOf(R"({"intent":"yes","secondBotIntent":"yes2","sendType":"2","nickname":"Ann","passing":"p1"})"));
    // Both placeholders take the nickname given here, not the record's userName.
    EXPECT_EQ(nickNameGreeting(record, "小明"), "小明 您好，小明！");
}

TEST(Answers, ANicknameIsLettersDigitsAndCommonIdeographsOnlyAndAtMostTwelveCharacters)
{
    // Empty is a state of its own, apart from invalid. The full-width letters are refused although
    // they look like plain ones, and the final newline guards against a pattern ending in $, which
    // would also match just before it.
    const std::vector<std::pair<QString, NickNameState>> cases{
        {"", NickNameState::empty},           {"Ann2024", NickNameState::valid},    {"小明", NickNameState::valid},
        {"Ann 2024", NickNameState::invalid}, {"ann_2024", NickNameState::invalid}, {"小明😀", NickNameState::invalid},
        {"Ａｎｎ", NickNameState::invalid},   {"小明\n", NickNameState::invalid},
    };
    for (const auto &[text, state] : cases)
        EXPECT_EQ(nickNameState(text), state) << text.toStdString();

    EXPECT_EQ(clippedNickName("abcdefghijklmnopqrst"), "abcdefghijkl");
    EXPECT_EQ(clippedNickName("abcdefghijkl"), "abcdefghijkl");
    // An emoji is one character to the customer, and is never cut in two.
    EXPECT_EQ(clippedNickName("abcdefghijk😀xyz"), "abcdefghijk😀");
}

}  // namespace
}  // namespace kivra::test
