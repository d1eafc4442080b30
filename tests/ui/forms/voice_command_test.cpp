/*
 * Tests the list of voice commands, whose groups fold and unfold on a tap on their heading. A
 * picked command goes to the chat as a link, one with an address opens outside the app, and
 * closing sends its own intent.
 */
#include "form_fixture.h"
#include "ui/forms/read_only_lists/voice_command_form.h"
#include "ui/kit/button.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

using VoiceCommand = FormSheetOf<VoiceCommandForm>;
TEST_F(VoiceCommand, GroupsFoldAndAPickedCommandGoesToTheChat)
{
    open(Kind::VoiceCommand, "voice_command");
    EXPECT_TRUE(form()->isOpen(0));
    // Group 0 starts open and group 2 folded, so the commands of the latter are absent until its
    // heading is tapped.
    EXPECT_FALSE(form()->isOpen(2));
    EXPECT_THAT(visibleTexts(sheet), Not(Contains("找分行")));
    click(sheet, "其他服務");
    EXPECT_THAT(visibleTexts(sheet), Contains("找分行"));
    click(sheet, "查詢");
    EXPECT_FALSE(form()->isOpen(0));
    EXPECT_THAT(visibleTexts(sheet), Not(Contains("查餘額")));
    click(sheet, "轉帳給媽媽");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].road, FormAnswer::Road::send);
    EXPECT_EQ(answers[0].link->lAlt, "轉帳給媽媽");
    // A picked command goes out as type "4" with the whole link, whereas closing uses type "1"
    // with intents.
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"lAction":1,"lAlt":"轉帳給媽媽","lParameter":{"row":1,"seq":1},)j"
              R"j("lText":"轉帳給媽媽"},)j"
              R"j("sessionId":"S1","type":"4"})j");
}

TEST_F(VoiceCommand, AnAddressIsOpenedRatherThanSent)
{
    // The opener must be in place before the tap, or the address would not be recorded.
    platform().opener = opener;
    open(Kind::VoiceCommand, "voice_command");
    click(sheet, "其他服務");
    click(sheet, "優惠活動");
    EXPECT_THAT(opener->opened, ElementsAre("https://www.example.com.tw/offers"));
    ASSERT_EQ(answers.size(), 1);
    // For the chat, opening an address counts as a plain close.
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(VoiceCommand, ClosingNeedsOnlyItsSecondIntentAndTheListLooksWell)
{
    open(Kind::VoiceCommand, "voice_command");
    expectWellDrawn(*this, window.get(), "form_voice_command");
    click(sheet->closeBtn());
    // The empty intent is still sent, next to the second one.
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"","secondBotIntent":"closeVoiceCommand"},)j"
                          R"j("sessionId":"S1","type":"1"})j");
}

}  // namespace
}  // namespace kivra::test
