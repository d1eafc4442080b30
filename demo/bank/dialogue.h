#pragma once

// The stand-in bank's bot: what it answers to each message of the customer, as a bank's own bot would.
//
//     Dialogue bot(replies);
//     bot.answer("轉帳", {});                                          // the account list
//     bot.answer("(送出轉出帳號)", {{"intent", "transfer"}, {"secondBotIntent", "chooseOutAccount"}, ...});
//
// A message comes in one of three shapes, and each is answered in its own way:
// - a form's result (the form's intent and second intent in the parameter): the next step of that flow, or a
//   confirmation that ends it. A result is never read for keywords: its text is the form's own wording.
// - a tapped link, quick reply or card button: its intent, then its words exactly, then its words' keywords.
// - typed or spoken words: the step of a transfer that waits for them, the bot's known phrases, then the
//   keywords of the sample replies, then the reply that asks the customer to say it another way.
//
// One customer talks to it at a time; a new session forgets the transfer under way.

#include "bank/ledger.h"
#include "bank/sample_replies.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace kivra::bank {

/// Tells the time of the bank.
using Clock = std::function<QDateTime()>;

class Dialogue {
public:
    explicit Dialogue(
        SampleReplies replies, Clock clock = [] { return QDateTime::currentDateTime(); });

    /// The envelopes that answer one message, in order; none for a result that the customer did not say aloud.
    QList<QJsonObject> answer(const QString &text, const QJsonObject &parameter);
    /// A new session begins.
    void restart();
    /// The customer sent the application of an embedded page: "card" or "account".
    void applicationSent(const QString &kind);

    /// The amount that a customer typed for a transfer, "5,000" for "5000元"; empty when the text is no amount.
    static QString amountOf(const QString &text);

    /// The customer's accounts as they stand after what the customer did in the chat.
    const Ledger &ledger() const { return m_ledger; }

private:
    /// A transfer under way: what the customer chose so far.
    struct Transfer {
        enum class Step { outAccount, payee, amount, confirmation, code };
        Step step = Step::outAccount;
        QString from;  ///< The account's name and number.
        QString to;
        QString currency = "新臺幣";
        QString amount;
    };

    QList<QJsonObject> formResult(const QString &text, const QJsonObject &parameter);
    QList<QJsonObject> transferResult(const QString &step, const QJsonObject &parameter);
    QList<QJsonObject> tapped(const QJsonObject &link);
    QList<QJsonObject> said(const QString &words);
    QList<QJsonObject> phrase(const QString &words);
    QList<QJsonObject> sample(const QString &name) const;
    /// A sample reply as of today: its dates moved to the clock's day, its accounts at their balances of now.
    QJsonObject dated(const SampleReply &reply) const;
    QList<QJsonObject> prizeDraw();
    QList<QJsonObject> prizeDrawn();
    QList<QJsonObject> applicationClosed(const QString &kind);
    QList<QJsonObject> startTransfer();
    QList<QJsonObject> confirmation();
    QList<QJsonObject> transferDone();
    /// The trial of an exchange into the currency, or the exchange done; the sample's card, in that currency.
    QList<QJsonObject> exchange(const QString &currency, bool isDone);
    QList<QJsonObject> fallback() const;
    /// A transfer of the customer's own money under way, from its first step.
    Transfer newTransfer() const;
    /// The answer to a plan of instalments chosen: its figures, and how they make its total.
    QList<QJsonObject> instalments(const QJsonObject &parameter) const;

    SampleReplies m_replies;
    Clock m_clock;
    Ledger m_ledger;
    std::optional<Transfer> m_transfer;
    int m_drawsLeft = 2;                 ///< The prize draws that the customer has still to draw.
    QSet<QString> m_sentApplications;    ///< Of embedded pages, since the page was last opened.
    QString m_exchangeCurrency = "USD";  ///< Of the last trial: the one that "確認換匯" exchanges into.
};

}  // namespace kivra::bank
