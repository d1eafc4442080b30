#pragma once

// The stand-in for the bank's chat services: every transfer endpoint under "/flow/", every web endpoint under "/web/",
// and the app channel under "/flow/<token>/api/". It writes its JSON with Qt's own classes and reads what it
// receives by hand, sharing nothing with the library, so that it catches the library's mistakes.
//
//     Bank bank;                                  // see stand_in_bank.h for one that listens on HTTPS
//     bank.deliver(envelope, {.msgId = "m1", .times = 2});
//     bank.failNext("/flow/getMsg", {.status = 500});
//     bank.setNewCookies(3, 1024);                // three more cookies of 1 KB on every reply
//     bank.setWeather(Weather{.seed = 7, .paths = {"/flow/getMsg"}, .cut = 0.1});   // faults at random
//     ... the library polls twice ...
//     bank.acknowledged();                        // {"m1", "m1"}
//
// Polls are answered from one queue of bot replies. The reply at its head is offered to every poll until it is
// acknowledged; `times` asks for it to be offered again after that. Each message that the customer sends is answered
// by a small keyword bot from the sample replies, unless the bot is switched off.
//
// All members may be called from any thread.

#include "bank/dialogue.h"
#include "bank/exchange.h"
#include "bank/ledger.h"
#include "bank/sample_replies.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <random>

namespace kivra::bank {

/// What goes wrong with the next request to a path.
struct Fault {
    std::chrono::milliseconds delay{0};    ///< Before the answer.
    bool drop = false;                     ///< No answer at all, until the bank stops.
    bool cut = false;                      ///< The connection closes after the headers: the answer is lost.
    std::chrono::milliseconds trickle{0};  ///< When set, the answer comes one byte at a time, this long apart.
    std::optional<int> status;             ///< In place of 200, with the usual body.
    bool garbled = false;                  ///< A body that is neither JSON nor UTF-8.
    std::optional<QByteArray> body;        ///< In place of the usual body.
    std::optional<LongBody> longBody;      ///< In place of the usual body: one of gigabytes, never held.
    int heldTicks = 0;                     ///< The answer waits for that many tick()s after the request.
};

/// Faults that strike at random and in a repeatable order, for a long run on a bad line: each request to one of the
/// paths draws its own, and each acknowledgement may be lost.
struct Weather {
    quint32 seed = 1;
    QStringList paths;    ///< Where delays, cuts and garbling strike.
    double delayed = 0;   ///< The chance that an answer is delayed, by up to `longestDelay`.
    double cut = 0;       ///< ...that it is lost on the way.
    double garbled = 0;   ///< ...that it arrives garbled.
    double repeated = 0;  ///< ...that an acknowledged message is offered again, under the same id.
    std::chrono::milliseconds longestDelay{200};
    /// When set, a delayed answer is held back for up to this many ticks of the caller's clock (see tick()) in
    /// place of a delay in real time, so that how late it is does not depend on how busy the machine is.
    int longestHold = 0;
};

struct DeliveryOptions {
    QString msgId;           ///< A new one when empty.
    int times = 1;           ///< How many acknowledgements it takes to leave the queue.
    bool withoutId = false;  ///< Offered under the empty id, as a message that has none.
};

/// A file of an upload, as the bank read it.
struct ReceivedFile {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

class Bank {
public:
    struct Options {
        SampleReplies replies = SampleReplies::fromFolder(SampleReplies::sourceFolder());
        bool bot = true;             ///< Answers each message from the sample replies.
        QString otpCode = "123456";  ///< The one-time code that "arrives by e-mail".
        /// Begins the id of each message that is not given one, before its number. A bank that starts again for the
        /// same customer takes another, as a real bank's ids never name two messages.
        QString msgIdPrefix = "M";
        /// The bank's clock: every time and date that a reply shows is of its now.
        Clock clock = [] { return QDateTime::currentDateTime(); };
    };

    /// The reply that answers a text for which no keyword matches.
    static constexpr const char *fallbackReply = "fallback";
    /// The reply with which a session begins.
    static constexpr const char *greetingReply = "greeting";

    Bank();
    explicit Bank(Options options);

    /// Answers one request, and remembers it.
    BankReply handle(const BankRequest &request);

    /// The customer's accounts, as the next reply shows them.
    Ledger ledger() const;

    /// The day of the bank's clock.
    QDate today() const { return m_options.clock().date(); }

    /// Every path that has an answer, without the app channel's.
    static QStringList paths();
    /// The app channel's path, below "/flow/": a random token and "/api/".
    QString appChannelPath() const { return m_appChannelPath; }
    /// The address of the bank's pictures, as sample replies name it: "{bank}" stands for the bank's own address.
    void setOwnAddress(const QString &address);

    // Scripting.
    void deliver(const QJsonObject &envelope, const DeliveryOptions &options = {});
    void deliverReply(const QString &name, const DeliveryOptions &options = {});
    void failNext(const QString &path, const Fault &fault);
    void setBot(bool answers);
    /// A request with a longer header (its name, ": " and its value) is refused with 431. Common web servers refuse
    /// one past 8 KB, the bank's default.
    void refuseHeadersLongerThan(qsizetype bytes);
    /// Every reply from now on sets `count` new cookies of `size` bytes each, as a careless front end may; none with 0.
    void setNewCookies(int count, qsizetype size);
    /// Clear skies when nothing: the default.
    void setWeather(std::optional<Weather> weather);
    /// One tick of the caller's clock, for the answers that are held back by ticks.
    void tick();
    /// Lets every answer that is held back go at once.
    void releaseHeld();
    /// Answers that are held back now.
    int held() const;
    /// Releases what is held, for good: the bank is closing.
    void stop();

    // What arrived.
    QList<BankRequest> received(const QString &path = {}) const;
    QStringList acknowledged() const;
    /// The JSON bodies of "app/sendMsg", in order.
    QList<QJsonObject> sentMessages() const;
    QList<ReceivedFile> uploads() const;
    qsizetype queued() const;

private:
    struct Delivery {
        QString msgId;
        QJsonObject envelope;
        int times = 1;
    };

    BankReply answer(const BankRequest &request);
    BankReply initSession(const BankRequest &request);
    BankReply getMsg(const QString &sessionId, bool web);
    BankReply checkGetMsg(const QString &msgId);
    BankReply sendMsg(const QString &text, const QJsonObject &parameter);
    BankReply preEmailOtp(const BankRequest &request);
    BankReply verifyEmailCode(const BankRequest &request);
    BankReply branchCodes(const BankRequest &request);
    BankReply documentFile(const BankRequest &request);
    BankReply upload(const BankRequest &request);
    BankReply autoComplete();
    BankReply appChannel(const BankRequest &request);

    void enqueueLocked(const QJsonObject &envelope, const DeliveryOptions &options);
    /// A written reply as of the clock's day (see asOfDay()), its accounts at their balances of now.
    QJsonObject dated(const QJsonObject &envelope) const;
    /// The envelope as it is served: its pictures at the bank's own address.
    QJsonObject withOwnAddress(const QJsonObject &envelope) const;
    bool chanceLocked(double chance);
    /// An answer held back: it goes at the tick `due`, or at the next release.
    struct Hold {
        qint64 due = 0;
        qint64 releases = 0;
    };
    Hold holdLocked(int ticks);
    void wait(const Hold &hold);
    std::optional<Fault> drawFaultLocked();
    QList<std::pair<QByteArray, QByteArray>> newCookiesLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_ticked;
    qint64 m_ticks = 0;
    qint64 m_releases = 0;
    int m_held = 0;
    bool m_isStopped = false;
    Options m_options;
    Dialogue m_dialogue;
    QString m_appChannelPath;
    QString m_ownAddress;
    QList<Delivery> m_queue;
    QSet<QString> m_greeted;  ///< The sessions that have had their greeting.
    /// Where the survey stands. It ends the conversation whether it is answered or closed, and the chat sends its
    /// answer and starts the next session at once, so the two requests may come in either order.
    enum class Survey { none, offered, answered, followed };
    Survey m_survey = Survey::none;
    QMap<QString, QList<Fault>> m_faults;
    QList<BankRequest> m_received;
    QStringList m_acknowledged;
    QList<ReceivedFile> m_uploads;
    int m_nextMsgId = 1;
    QString m_pac;
    QString m_transUUID;
    int m_failedCodes = 0;
    qsizetype m_longestHeader = 8 * 1024;
    int m_newCookies = 0;
    qsizetype m_newCookieSize = 0;
    int m_cookiesSet = 0;
    std::optional<Weather> m_weather;
    std::mt19937 m_random;
};

}  // namespace kivra::bank
