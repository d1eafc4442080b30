#pragma once

#include "support/bank_fixture.h"
#include "support/window.h"
#include "ui/chat/view_controller.h"

#include <kivra/kivra_chat_bot.h>

#include <QJsonArray>
#include <QJsonObject>

namespace kivra::test {

/// A message of the bot with these records.
inline QJsonObject botRecords(const QJsonArray &records)
{
    return {{"role", "bot"}, {"content", records}};
}

/// A message of the bot with one text.
inline QJsonObject botText(const QString &words)
{
    return botRecords({QJsonObject{{"type", 1}, {"text", words}}});
}

/// A host that writes down what it hears.
struct HostLog final : KivraChatBotVerifyDelegate {
    QStringList heard;
    QString verifyAnswer = R"({"returnCode":"0000"})";

    void checkVerifyCode(const QString &, const QString &messageID, const Answer &completion) override
    {
        heard << "checkVerifyCode " + messageID;
        completion(verifyAnswer);
    }
    void goToPXW(const QString &place, const QString &a, const QString &b, const QString &c, const QString &d,
                 const QString &extra) override
    {
        heard << QStringList{"goToPXW", place, a, b, c, d, extra}.join('|');
    }
    void onRequestSessionRevive() override { heard << "revive"; }
};

/// The chat in a host window, talking to the stand-in bank over pinned HTTPS, on virtual time.
class ChatFixture : public BankFixture {
public:
    ChatFixture();
    ~ChatFixture() override;

    /// Opens the chat as the host does, and lets it settle. It may be opened again after `close()`.
    void open();

    /// Closes the chat as the host does.
    void close();

    /// Closes the chat and opens it again, as the customer does the next day: the saved history is shown again.
    void restart();

    /// The chat screen while it is shown.
    ViewController *chat() const;

    /// Lets time pass as the chat polls: each 3 s tick's request and reply, and what follows them.
    void polls(int ticks = 1);

    /// The bot falls silent and sends this sample reply; what it opens has slid up.
    void deliverSample(const QString &name);

    /// Turns the event loop, in real time, until the answer to every request in flight has been read, however long
    /// a busy machine takes to carry them.
    void waitForAnswers();

    /// Types through the real input bar and taps send, as a customer does, until the bank has answered the send.
    void say(const QString &text);

    /// The texts of the transcript's text rows, from the top, the customer's marked "> ".
    QStringList bubbles() const;

    /// The HTML of the transcript's measured pages, from the top.
    QStringList pages() const;

    /// The body of each message that the bank received, as JSON.
    QList<QJsonObject> sentMessages() { return bank->sentMessages(); }

    std::unique_ptr<QWidget> window;
    std::shared_ptr<HostLog> host = std::make_shared<HostLog>();
};

}  // namespace kivra::test
