#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "conversation/transfer_channel.h"
#include "net/exchange.h"
#include "ui/chat/transcript_controller.h"
#include "ui/kit/button.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <random>

namespace kivra::test {
namespace {

using namespace std::chrono_literals;

/// Replies that the bank sends at random: texts that carry their own message id, forms that each carry a passing
/// value of their own, and some cards.
const QStringList forms{"account_list", "transaction", "select_my_account", "transaction_type", "email_code"};
const QStringList others{"card_exchange_rate", "card_sum_h", "faq", "hours", "card_balance_rows"};

/// A customer who does anything at all, on virtual time, while the line to the bank is bad.
class RandomCustomer : public ChatFixture {
public:
    RandomCustomer()
    {
        allowWarning("QWindow::setWindowState");  // Minimising an off-screen window.
        // Qt's own note when a connection that the bank cuts off after its headers fails in two ways at once; the
        // exchange reports the first failure alone.
        allowWarning("QNetworkReplyImplPrivate::error: Internal problem");
    }

    /// Between the frames of an animation, what was deferred, laid out or deleted runs as a turn of the loop would
    /// run it, but the window is drawn and the sockets are read only once a second of virtual time. The line carries
    /// answers as fast as the machine does, but never later than a few of those reads, except those that the bank
    /// holds back for a number of reads: so how late an answer may be is counted on the chat's clock, and a busy
    /// machine cannot starve the run.
    void settle() override
    {
        if (scheduler->elapsed() - m_lastTurn >= 1s) {
            m_lastTurn = scheduler->elapsed();
            bank->tick();
            waitForTheLine();
            pumpEvents();
            return;
        }
        for (int turn = 0; turn < 2; ++turn) {
            for (const QEvent::Type type : {QEvent::MetaCall, QEvent::LayoutRequest, QEvent::DeferredDelete})
                QCoreApplication::sendPostedEvents(nullptr, type);
        }
    }

    /// What the chat asked `readsToAnswer` reads ago has had that many seconds of the chat's time: unless the bank
    /// holds it back, it is waited for and read now, however long the machine takes to carry it.
    void waitForTheLine()
    {
        ++m_reads;
        m_asked.removeIf([](const Asked &asked) { return asked.exchange.isNull(); });
        for (Exchange *exchange : qApp->findChildren<Exchange *>(Qt::FindDirectChildrenOnly)) {
            if (std::ranges::none_of(m_asked, [&](const Asked &asked) { return asked.exchange == exchange; }))
                m_asked.append({exchange, m_reads});
        }
        QElapsedTimer waited;
        waited.start();
        const auto overdue = [&] {
            return std::ranges::count_if(m_asked, [&](const Asked &asked) {
                return !asked.exchange.isNull() && m_reads - asked.read >= readsToAnswer;
            });
        };
        if (!waitUntil([&] { return overdue() <= bank->held(); }))
            ++m_unsettledLines;
        m_waitedForTheLine += Duration(waited.elapsed());
    }

    void leave()
    {
        KivraChatBot::shared().closeSDK({});
        // What the line held back for the chat that has gone arrives now, to nobody; so no answer is held back
        // longer than the chat lives.
        bank->releaseHeld();
    }

    /// The number drawn from [low, high].
    int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(random) < probability; }

    void deliverSomething()
    {
        if (bank->queued() >= 3)  // The bank offers one message a poll; more would only wait.
            return;
        const int kind = draw(0, 9);
        if (kind < 5) {
            const QString msgId = QString("R%1").arg(++delivered);
            bank->deliver(
                {{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", "第 " + msgId + " 則"}}}}},
                {.msgId = msgId});
            return;
        }
        const QString &name =
            kind < 8 ? forms[draw(0, int(forms.size()) - 1)] : others[draw(0, int(others.size()) - 1)];
        QJsonObject envelope = samples.named(name)->envelope;
        QJsonArray content = envelope.value("content").toArray();
        for (QJsonValueRef record : content) {
            QJsonObject object = record.toObject();
            if (object.contains("parameter")) {
                QJsonObject parameter = object.value("parameter").toObject();
                parameter.insert("passing", QString("P%1").arg(++passings));
                object.insert("parameter", parameter);
                record = object;
            }
        }
        envelope.insert("content", content);
        bank->deliver(envelope);
    }

    void clickSomething()
    {
        QList<Button *> buttons = visibleViews<Button>(window.get());
        // What a finger can reach: not covered by the edges of what holds it.
        buttons.removeIf([&](Button *button) {
            return !button->visibleRegion().contains(button->rect().center()) ||
                   !window->rect().contains(button->mapTo(window.get(), button->rect().center()));
        });
        if (buttons.isEmpty())
            return;
        Button *button = buttons[draw(0, int(buttons.size()) - 1)];
        // Leaving and the microphone are steps of their own.
        if (button->accessibleName() == "語音輸入" || button->accessibleName() == "離開")
            return;
        // To whatever is on top at that point, as the window would route it; what follows takes effect as time
        // passes.
        const QPoint place = button->mapTo(window.get(), button->rect().center());
        QWidget *hit = window->childAt(place);
        if (!hit || (hit != button && !button->isAncestorOf(hit)))
            return;  // Covered.
        tap(hit, hit->mapFrom(window.get(), place), chance(0.2));
    }

    /// A press and a release, or two of each as a double tap, as the window hands them to the view on top.
    static void tap(QWidget *target, QPoint point, bool twice)
    {
        const auto send = [&](QEvent::Type type) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, point, point, target->mapToGlobal(point), Qt::LeftButton, held, {});
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(target, &event);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        if (twice) {
            send(QEvent::MouseButtonDblClick);
            send(QEvent::MouseButtonRelease);
        }
    }

    void typeSomething()
    {
        if (!QApplication::focusWidget())
            return;
        static const QStringList words{"123456", "轉帳", "0123456789012", "a", "匯率", "", "9"};
        type(words[draw(0, int(words.size()) - 1)]);
        if (chance(0.4))
            press(Qt::Key_Return);
        else if (chance(0.2))
            press(Qt::Key_Backspace);
    }

    void scrollSomewhere()
    {
        ViewController *screen = chat();
        if (!screen)
            return;
        QWidget *list = screen->transcript().messageCollectionView();
        const QPoint centre = list->rect().center();
        QWheelEvent event(list->mapTo(window.get(), centre), list->mapToGlobal(centre), {},
                          QPoint(0, draw(-6, 6) * 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(window->windowHandle(), &event);
    }

    void leaveOrReturn()
    {
        if (chat()) {
            leave();
        } else {
            KivraChatBot::shared().activeSDK();
        }
    }

    void minimiseAndReturn()
    {
        window->showMinimized();
        advance(std::chrono::milliseconds(draw(0, 1000)));
        window->showNormal();
        window->activateWindow();
    }

    /// The ids that the customer was shown more than once, from the texts that carry them.
    QStringList idsShownTwice() const
    {
        QStringList twice;
        QStringList shown = bubbles();
        for (const QString &text : std::as_const(shown)) {
            if (text.startsWith("第 R") && shown.count(text) > 1 && !twice.contains(text))
                twice << text;
        }
        return twice;
    }

    /// The passing values of the forms whose answer the bank received more than once.
    QStringList answersSentTwice()
    {
        QStringList passings;
        for (const QJsonObject &sent : sentMessages()) {
            if (const QString passing = sent.value("parameter").toObject().value("passing").toString();
                !passing.isEmpty())
                passings << passing;
        }
        QStringList twice;
        for (const QString &passing : std::as_const(passings)) {
            if (passings.count(passing) > 1 && !twice.contains(passing))
                twice << passing;
        }
        return twice;
    }

    bool rowsAreDistinct() const
    {
        ViewController *screen = chat();
        if (!screen)
            return true;
        MessageCollectionView *list = screen->transcript().messageCollectionView();
        QSet<QString> ids;
        for (RowId row : list->rows()) {
            if (ids.contains(list->message(row)->messageId))
                return false;
            ids.insert(list->message(row)->messageId);
        }
        return true;
    }

    static constexpr int steps = 10'000;
    std::mt19937 random{20261229};
    bank::SampleReplies samples = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    Duration m_lastTurn{};
    static constexpr int readsToAnswer = 8;  ///< Well inside a request's time-out and a few polls long.
    struct Asked {
        QPointer<Exchange> exchange;
        qint64 read = 0;  ///< When it was first seen.
    };
    QList<Asked> m_asked;  ///< The requests in flight.
    qint64 m_reads = 0;
    Duration m_waitedForTheLine{};
    int m_unsettledLines = 0;
    int delivered = 0;
    int passings = 0;
};

TEST_F(RandomCustomer, TenThousandStepsOnABadLineCrashHangAndRepeatNothing)
{
    open();
    bank->setBot(false);
    bank->setWeather(
        bank::Weather{.seed = 7,
                      .paths = {"/flow/getMsg", "/flow/checkGetMsg", "/flow/app/sendMsg", "/flow/initSession"},
                      .delayed = 0.15,
                      .cut = 0.05,
                      .garbled = 0.05,
                      .repeated = 0.15,
                      .longestHold = 8});
    QElapsedTimer slowest;
    Duration longestStep{};
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        slowest.start();
        const Duration waitedBefore = m_waitedForTheLine;
        const int action = draw(0, 99);
        if (!chat()) {
            if (action < 30)
                leaveOrReturn();
        } else if (action < 12) {
            deliverSomething();
        } else if (action < 37) {
            clickSomething();
        } else if (action < 52) {
            typeSomething();
        } else if (action < 64) {
            scrollSomewhere();
        } else if (action < 66) {
            minimiseAndReturn();
        } else if (action < 68) {
            leaveOrReturn();
        } else if (action < 72) {
            pumpFor(std::chrono::milliseconds(draw(1, 5)));  // Replies on their way arrive.
        }
        advance(std::chrono::milliseconds(chance(0.01) ? draw(5'000, 40'000) : draw(0, 600)));
        // The time spent waiting for the line is the bank's and the machine's, not the chat's.
        longestStep = std::max(longestStep, Duration(slowest.elapsed()) - (m_waitedForTheLine - waitedBefore));
        if (step % 50 == 0 || step == steps - 1) {
            ASSERT_THAT(idsShownTwice(), IsEmpty());
            ASSERT_THAT(answersSentTwice(), IsEmpty());
            ASSERT_TRUE(rowsAreDistinct());
        }
        if (HasFatalFailure() || HasFailure())
            return;
    }
    EXPECT_LT(longestStep, 5s) << "a step hung";

    EXPECT_EQ(m_unsettledLines, 0) << "the line did not settle within its patience";

    // The line clears, and the chat still talks.
    bank->setWeather(std::nullopt);
    bank->releaseHeld();
    if (!chat()) {
        KivraChatBot::shared().activeSDK();
        advance(1s);
    }
    ASSERT_TRUE(chat());
    ASSERT_TRUE(waitUntil([&] { return bank.server().busy() == 0; }));
    advance(Router<TransferGetMsgRequest, TransferGetMsgResponse>::timeout);
    bank->deliver({{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", "雨過天晴"}}}}});
    for (int tick = 0; tick < 10 && bank->queued() > 0; ++tick)
        polls(1);
    EXPECT_THAT(bubbles(), Contains("雨過天晴"));
    EXPECT_THAT(idsShownTwice(), IsEmpty());
    EXPECT_THAT(answersSentTwice(), IsEmpty());
    // The line keeps the chat's time, so this is the same on a busy machine; it shows that the run did its work.
    EXPECT_GT(passings, 10);
    EXPECT_GT(sentMessages().size(), 50);
}

}  // namespace
}  // namespace kivra::test
