/*
 * Each test opens the chat, delivers a canned reply or clicks its way to a view, then presses keys
 * and checks two things: which view still shows and what the bank was sent. Both are polled with
 * simulated time moving on, because neither changes at the moment of the key press. The tests
 * share only the helpers of the fixture class and the state that the fixture holds.
 */
#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "ui/kit/button.h"
#include "ui/overlays/mock_data_list_view_controller.h"
#include "ui/overlays/nick_name_set_view.h"
#include "ui/overlays/prize_draw_view.h"
#include "ui/web/web_view.h"

#include <QApplication>
#include <QFile>

namespace kivra::test {
namespace {

/// The chat driven from the keyboard alone, as a customer at a desktop does.
class TheKeyboard : public ChatFixture {
public:
    /// Lets time pass until the bank has received that many messages.
    bool hasSent(qsizetype count)
    {
        // Each round moves time on by 200 ms before counting. The count is a minimum of all
        // messages so far, not of new ones.
        return waitUntil([&] {
            advance(200ms);
            return sentMessages().size() >= count;
        });
    }

    template <class View>
    bool shows() const
    {
        return visibleView<View>(window.get()) != nullptr;
    }
};

TEST_F(TheKeyboard, EnterSendsAndShiftEnterBreaksTheLine)
{
    open();
    click(window.get(), "鍵盤輸入");
    advance(1s);
    type("請問");
    press(Qt::Key_Return, Qt::ShiftModifier);
    type("營業時間");
    EXPECT_THAT(sentMessages(), IsEmpty());
    press(Qt::Key_Return);
    ASSERT_TRUE(hasSent(1));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "請問\n營業時間");
    polls(1);
    EXPECT_THAT(bubbles(), Contains(HasText("營業時間")));
}

TEST_F(TheKeyboard, EscClosesTheDevelopmentListAsItsCloseButtonDoes)
{
    ASSERT_TRUE(
        QFile::copy(bank::SampleReplies::sourceFolder() + "/mock_hours.json", folder.filePath("mock_hours.json")));
    open();
    // Kept from before the list opens, so that a choice made by accident would show as a changed
    // bubble.
    const QStringList before = bubbles();
    click(window.get(), "智能助理奇芙 " + KivraChatBot::shared().getVersion() + " Dev");
    advance(1s);
    ASSERT_TRUE(shows<MockDataListViewController>());
    press(Qt::Key_Escape);
    advance(1s);
    EXPECT_FALSE(shows<MockDataListViewController>());
    EXPECT_EQ(bubbles(), before);  // Nothing was chosen.
}

TEST_F(TheKeyboard, EscClosesThePrizeDrawUnlessADrawIsRunning)
{
    open();
    deliverSample("prize_draw");
    ASSERT_TRUE(shows<PrizeDrawView>());
    press(Qt::Key_Escape);
    advance(1s);
    EXPECT_FALSE(shows<PrizeDrawView>());
    EXPECT_THAT(sentMessages(), IsEmpty());

    // The first half sent nothing, so the message counted at the end comes from this second draw.
    deliverSample("prize_draw");
    auto *draw = visibleView<PrizeDrawView>(window.get());
    ASSERT_TRUE(draw);
    click(draw->runButton());
    advance(1s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(shows<PrizeDrawView>());  // A draw cannot be cancelled.
    EXPECT_TRUE(hasSent(1));
}

TEST_F(TheKeyboard, EscCancelsTheNicknameDialogsAsTheirOwnButtonsDo)
{
    open();
    deliverSample("nickname_update");
    ASSERT_TRUE(shows<NickNameSetView>());
    type("阿美");
    press(Qt::Key_Escape);
    advance(1s);
    EXPECT_FALSE(shows<NickNameSetView>());
    ASSERT_TRUE(hasSent(1));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "不修改了");

    deliverSample("nickname");
    ASSERT_TRUE(shows<NickNameSetView>());
    press(Qt::Key_Escape);  // Skips the name: the step that follows has no way out but its own button.
    advance(1s);
    ASSERT_TRUE(shows<NickNameSetView>());
    // Both steps use the same view type, so only this text tells that the first Esc moved on to
    // the second step.
    EXPECT_THAT(visibleTexts(window.get()), Contains("開始聊天"));
    press(Qt::Key_Escape);
    advance(1s);
    EXPECT_TRUE(shows<NickNameSetView>());
}

TEST_F(TheKeyboard, EscClosesTheEmbeddedPageWhereverTheFocusIs)
{
    allowWarning("No suitable graphics backend found");  // Said of the software renderer.
    open();
    deliverSample("embedded_page");
    auto *page = visibleView<WebView>(window.get());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] {
        click(page);  // The page's own view takes the keys, once it has loaded.
        // Focus on the page widget itself does not count, nor does no focus at all: isAncestorOf()
        // is false for both. The click is therefore repeated until a child holds the focus.
        return page->isAncestorOf(QApplication::focusWidget());
    }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(hasSent(1));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "離開申辦頁面");
}

}  // namespace
}  // namespace kivra::test
