#include "end_to_end/chat_fixture.h"

#include "conversation/chat_history.h"
#include "ui/chat/kivra_navigation_controller.h"
#include "ui/chat/transcript_controller.h"
#include "ui/kit/layout_tables.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_engine.h"

#include <QJsonArray>

namespace kivra::test {
namespace {

using Envelope = ChatHistory::Envelope;

Envelope botText(const QString &words)
{
    return json::decode<Envelope>(
        QJsonObject{{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", words}}}}});
}

/// An HTML row as the history keeps it once its page was measured at the screen's width.
Envelope measuredPage(const QString &body)
{
    return json::decode<Envelope>(
        QJsonObject{{"role", "bot"},
                    {"content", QJsonArray{QJsonObject{{"type", 1},
                                                       {"text", body},
                                                       {"useHtml", true},
                                                       {"htmlWidth", WebMessageLayout::width()},
                                                       {"htmlHeight", 42},
                                                       {"htmlString", body}}}}});
}

class Restore : public ChatFixture {
public:
    Restore()
    {
        bank->setBot(false);
        allowWarning("No suitable graphics backend found");  // Said of the software renderer.
    }

    /// What the customer's app holds before the chat opens: more texts than a screen shows, then the newest rows.
    static void saveHistory(const QList<Envelope> &newest)
    {
        QList<Envelope> saved;
        for (int number = 1; number <= 40; ++number)
            saved << botText(QString("第 %1 則，還有一些字").arg(number));
        ASSERT_TRUE(ChatHistory::write(*platform().settings, saved + newest));
    }

    KivraNavigationController *navigation() const
    {
        for (auto *controller : window->findChildren<KivraNavigationController *>()) {
            if (controller->isPresented())
                return controller;
        }
        return nullptr;
    }

    WebMessageCell *pageCell() const
    {
        const MessageCollectionView &rows = *chat()->transcript().messageCollectionView();
        for (const RowId row : rows.list().displayedRows()) {
            if (auto *cell = dynamic_cast<WebMessageCell *>(rows.cellOf(row)))
                return cell;
        }
        return nullptr;
    }
};

TEST_F(Restore, APageOnTheFirstScreenShowsBeforeTheSlideEndsAndTextAloneStartsNoEngine)
{
    if (!isFreshProcess()) {  // Whether an earlier test has started the engine is not this test's to see.
        runInFreshProcess();
        return;
    }
    open();
    close();
    // A history of text alone, long or short, starts no engine.
    saveHistory({botText(u"最新的一則"_qs)});
    open();
    advance(5s);
    EXPECT_THAT(bubbles(), Contains(u"最新的一則"_qs));
    EXPECT_FALSE(WebEngine::ifStarted());
    close();

    // The newest row shows a page: it is what the slide brings in, and the engine starts with the chat. The slide
    // waits on virtual time, so the page must come while the chat is still sliding in.
    saveHistory({measuredPage(u"<p style=\"margin:0;font-size:20px\">本月優惠</p>"_qs), botText(u"最新的一則"_qs)});
    KivraChatBot::shared().activeSDK();
    settle();
    ASSERT_TRUE(chat() && navigation());
    EXPECT_TRUE(WebEngine::ifStarted());
    EXPECT_TRUE(navigation()->isSliding());
    ASSERT_TRUE(waitUntil([&] { return pageCell() && pageCell()->isShowingPage(); }, 20s))
        << "the page of the newest rows never showed during the slide";
    EXPECT_TRUE(navigation()->isSliding());
    EXPECT_EQ(bubbles().last(), u"最新的一則"_qs);
    advance(1s);
    EXPECT_FALSE(navigation()->isSliding());
    EXPECT_TRUE(pageCell() && pageCell()->isShowingPage());
}

}  // namespace
}  // namespace kivra::test
