#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "base/background.h"
#include "conversation/transfer_channel.h"
#include "net/exchange.h"
#include "ui/chat/kivra_navigation_controller.h"
#include "ui/chat/transcript_controller.h"

#include <QCoreApplication>

namespace kivra::test {

namespace {

QList<Exchange *> exchangesInFlight()
{
    return qApp->findChildren<Exchange *>(Qt::FindDirectChildrenOnly);
}

}  // namespace

ChatFixture::ChatFixture()
{
    window = makeWindow();
    KivraChatBot::shared().delegate = host;
    KivraChatBot::shared().flowApiUrl = bank.flowApiUrl().toString();
    KivraChatBot::shared().sslCertPath = "kivra";
    KivraChatBot::shared().loginToken = "token-1";
    KivraChatBot::shared().clearFlag = "NO";
    KivraChatBot::shared().isFirstUse = "NO";
}

ChatFixture::~ChatFixture()
{
    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().delegate.reset();
}

void ChatFixture::open()
{
    const qsizetype starts = requestsTo("/flow/initSession");
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
    // The session start, and the poll that brings its greeting.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == starts + 1; }));
    polls(1);
}

void ChatFixture::close()
{
    KivraChatBot::shared().closeSDK({});
    advance(1s);
}

void ChatFixture::restart()
{
    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
}

ViewController *ChatFixture::chat() const
{
    for (auto *controller : window->findChildren<KivraNavigationController *>()) {
        if (controller->isPresented() && controller->chatScreen())
            return controller->chatScreen();
    }
    return nullptr;
}

void ChatFixture::polls(int ticks)
{
    for (int tick = 0; tick < ticks; ++tick) {
        // A tick while the last poll is still out sends nothing, so each tick waits for the reply before it.
        ASSERT_TRUE(chat());
        ASSERT_TRUE(waitUntil([&] { return !chat() || !chat()->channel().isPollInFlight(); }));
        const qsizetype before = requestsTo("/flow/getMsg");
        advance(TransferChannel::pollInterval);
        EXPECT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") > before; }));
        EXPECT_TRUE(waitUntil([&] { return !chat() || !chat()->channel().isPollInFlight(); }));
        // A message is acknowledged once the disk has it, which the disk's thread tells the GUI thread.
        EXPECT_TRUE(waitUntil([] { return diskWrites().activeThreadCount() == 0; }));
        QCoreApplication::processEvents();
        // The acknowledgement reaches the bank before the next poll, which it would otherwise answer again.
        EXPECT_TRUE(waitUntil([] {
            return std::ranges::none_of(exchangesInFlight(), [](const Exchange *exchange) {
                return exchange->url().path().endsWith("/checkGetMsg");
            });
        }));
        advance(2s);  // The typing dots, the answer and the scroll after it.
    }
}

void ChatFixture::deliverSample(const QString &name)
{
    bank->setBot(false);
    bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(name)->envelope);
    polls(1);
    advance(1s);
}

void ChatFixture::waitForAnswers()
{
    EXPECT_TRUE(waitUntil([] { return exchangesInFlight().isEmpty(); }));
}

void ChatFixture::say(const QString &text)
{
    if (QWidget *keyboard = findView(window.get(), "鍵盤輸入"); keyboard && keyboard->isVisible()) {
        click(keyboard);
        advance(1s);
    }
    type(text);
    click(window.get(), "傳送");
    advance(1s);       // The bubble follows the cleared bar.
    waitForAnswers();  // The bank has heard it, and may have queued its reply.
}

QStringList ChatFixture::bubbles() const
{
    QStringList texts;
    ViewController *screen = chat();
    if (!screen)
        return texts;
    MessageCollectionView *list = screen->transcript().messageCollectionView();
    for (RowId row : list->rows()) {
        const MockMessage *message = list->message(row);
        if (const auto *text = message->kind.as<kinds::Text>())
            texts << (message->isFromUser() ? "> " : "") + text->text;
    }
    return texts;
}

QStringList ChatFixture::pages() const
{
    QStringList html;
    ViewController *screen = chat();
    if (!screen)
        return html;
    MessageCollectionView *list = screen->transcript().messageCollectionView();
    for (RowId row : list->rows()) {
        const auto *web = list->message(row)->kind.as<kinds::Web>();
        if (const QString *page = web ? std::get_if<QString>(&web->item.loadType) : nullptr)
            html << *page;
    }
    return html;
}

}  // namespace kivra::test
