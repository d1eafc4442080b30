// Each measurement runs in a process of its own, so that every one starts as a host's first chat does: fonts, web
// engine and caches cold.
#include "bench/measures.h"

#include "bench/corpus.h"
#include "conversation/dispatch_plan.h"
#include "conversation/transfer_channel.h"
#include "platform/platform.h"
#include "services/transfer/get_msg.h"
#include "ui/cards/card_strip.h"
#include "ui/chat/form_coordinator.h"
#include "ui/chat/transcript_controller.h"
#include "ui/chat/view_controller.h"
#include "ui/forms/custom_table_view.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/document/pdf_pages.h"
#include "ui/kit/navigation_controller.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_view.h"

#include <QFile>
#include <QJsonArray>
#include <QThreadPool>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>

namespace kivra::bench {

namespace {

MessageCollectionView &transcriptOf(const Host &host)
{
    return *host.chat()->transcript().messageCollectionView();
}

/// Brings the last row into view at once, in place of the scroll that follows a message a little later.
void showEnd(const Host &host)
{
    transcriptOf(host).list().layoutIfNeeded();
    transcriptOf(host).scrollToBottom(false);
    transcriptOf(host).list().layoutIfNeeded();
}

/// Which rows of the transcript are on screen now.
QList<RowId> rowsOnScreen(const Host &host)
{
    QList<RowId> rows;
    RecyclingList &list = transcriptOf(host).list();
    for (const RowId row : list.displayedRows()) {
        const QWidget *cell = list.cellOf(row);
        if (cell && cell->isVisible() && cell->geometry().intersects(list.rect()))
            rows << row;
    }
    return rows;
}

/// Opens the chat over the saved history and waits for the frame from which the customer sees it all: the slide
/// over, every row on screen painted, and each web page on screen painted with its content, which a grab of the page
/// in the frame that painted it shows. Answers, in milliseconds from `activeSDK`, that frame ("withSlide"), the
/// slide's own span in this run ("slide", from `activeSDK`'s return, where it starts, to the turn of the event loop
/// that ends it), the first less the second ("ms"), and from the slide's end to that frame ("afterSlide"); nothing when
/// it never comes. Without the slide, the chat is in its place from its first frame on, and the slide's span is zero.
std::optional<QJsonObject> openUntilShown(Host &host, bool slides = true)
{
    QSet<RowId> painted;
    QSet<RowId> pagesWithInk;
    int blankFrames = 0;  // That painted a loaded page with nothing on it yet.
    std::optional<Clock::time_point> loadedPagePainted, pageWithInkPainted;
    std::optional<Clock::time_point> slideStart, slideEnd, done;
    // Watching from before the call: a frame may be drawn inside it.
    app().afterEvent = [&](Clock::time_point began) {
        if (slideStart && !slideEnd && !(host.navigation() && host.navigation()->isSliding()))
            slideEnd = began;
    };
    app().onFrame = [&](const std::vector<QWidget *> &widgets) {
        const Clock::time_point frame = Clock::now();  // Before any look at what it painted.
        if (done || !host.chat())
            return;
        const QList<RowId> rows = rowsOnScreen(host);
        for (const RowId row : rows) {
            QWidget *cell = transcriptOf(host).cellOf(row);
            if (!std::ranges::any_of(widgets, [&](QWidget *widget) { return isWithin(widget, cell); }))
                continue;
            painted.insert(row);
            auto *web = dynamic_cast<WebMessageCell *>(cell);
            if (web && web->isShowingPage() && !pagesWithInk.contains(row) &&
                std::ranges::any_of(widgets, [&](QWidget *widget) { return isWithin(widget, web->webView()); })) {
                if (!loadedPagePainted)
                    loadedPagePainted = frame;
                if (inkShare(web->webView()) >= leastInk) {
                    pagesWithInk.insert(row);
                    pageWithInkPainted = frame;
                } else {
                    keepPicture(web->webView(), QString("blank-page-%1").arg(++blankFrames));
                }
            }
        }
        const bool allShown = !rows.isEmpty() && std::ranges::all_of(rows, [&](RowId row) {
            return painted.contains(row) &&
                   (!dynamic_cast<WebMessageCell *>(transcriptOf(host).cellOf(row)) || pagesWithInk.contains(row));
        });
        if (slideEnd && allShown)
            done = frame;
    };
    app().lookingMs = 0;
    const Clock::time_point start = Clock::now();
    host.open();
    const double opened = msSince(start);
    if (host.navigation() && host.navigation()->isSliding()) {
        slideStart = Clock::now();
        if (!slides) {
            // Before anything is drawn: the first frame shows the chat in its place.
            host.navigation()->finishSlide();
            slideEnd = slideStart;
        }
    }
    waitUntil([&] { return done.has_value(); }, std::chrono::seconds(60));
    app().onFrame = {};
    app().afterEvent = {};
    if (!done || !slideStart || !slideEnd)
        return std::nullopt;

    // What the customer has on screen as the clock stops: each page's share of ink, looked at again.
    QJsonArray inkAtStop;
    int pages = 0;
    for (const RowId row : rowsOnScreen(host)) {
        if (auto *web = dynamic_cast<WebMessageCell *>(transcriptOf(host).cellOf(row))) {
            inkAtStop.append(inkShare(web->webView()));
            keepPicture(web->webView(), QString("page-%1").arg(++pages));
        }
    }
    keepPicture(&host.window(), "restored");
    const auto since = [&](std::optional<Clock::time_point> time) {
        return time ? Milliseconds(*time - start).count() : -1;
    };
    const double withSlide = Milliseconds(*done - start).count();
    const double slide = Milliseconds(*slideEnd - *slideStart).count();
    return QJsonObject{{"ms", withSlide - slide},
                       {"withSlide", withSlide},
                       {"slide", slide},
                       {"afterSlide", Milliseconds(*done - *slideEnd).count()},
                       {"untilShown", opened},
                       {"rowsOnScreen", rowsOnScreen(host).size()},
                       {"inkAtStop", inkAtStop},
                       {"blankPageFrames", blankFrames},
                       {"loadedPagePainted", since(loadedPagePainted)},
                       {"pagesPainted", since(pageWithInkPainted)},
                       {"lookingMs", app().lookingMs}};
}

/// A history that was shown before: its HTML rows carry their measured pages.
Envelope measuredHtml(const QString &file)
{
    QFile saved(file);
    if (!saved.open(QIODevice::ReadOnly))
        qFatal("No measured HTML row in %s", qPrintable(file));
    return json::decodeBytes<Envelope>(saved.readAll());
}

void settle(Host &host)
{
    waitUntil([&] { return host.chat() != nullptr; });
    pumpFor(std::chrono::milliseconds(600));
}

/// Waits for the greeting of the new session, which the first poll brings and which scrolls the transcript to the
/// end a little later.
void awaitGreeting(Host &host)
{
    const qsizetype rows = transcriptOf(host).rows().size();
    waitUntil([&] { return transcriptOf(host).rows().size() > rows; }, std::chrono::seconds(10));
    pumpFor(std::chrono::milliseconds(2500));
}

// activeSDK() to the first frame that paints the chat: a process's first chat, and one opened after it.
QJsonObject measureOpen(Host &host)
{
    QJsonObject result;
    for (const char *which : {"first", "again"}) {
        std::optional<Clock::time_point> painted;
        // Watching from before the call: a frame may be drawn inside it.
        app().onFrame = [&](const std::vector<QWidget *> &widgets) {
            if (!painted &&
                std::ranges::any_of(widgets, [&](QWidget *widget) { return isWithin(widget, host.chat()); }))
                painted = Clock::now();
        };
        const Clock::time_point start = Clock::now();
        host.open();
        waitUntil([&] { return painted.has_value(); });
        app().onFrame = {};
        result.insert(which, painted ? Milliseconds(*painted - start).count() : -1);
        settle(host);
        host.close();
    }
    return result;
}

/// How a restore is measured.
enum class Restore {
    withSlide,
    /// The chat is in its place from its first frame on: the process's first chat.
    unslid,
    /// The same, in a process that has shown the same history before, as a customer who comes back to the chat does.
    unslidAgain,
};

QJsonObject measureRestore(Host &host, const QString &kind, int count, const QString &htmlFile, Restore how)
{
    QJsonObject failed{{"ms", -1}, {"withSlide", -1}, {"slide", -1}};
    const auto history = [&] {
        std::mt19937 random(count);
        return kind == "texts" ? texts(count, random) : mixed(count, random, measuredHtml(htmlFile));
    };
    if (how == Restore::unslidAgain) {
        host.saveHistory(history());
        if (!openUntilShown(host))
            return failed;
        pumpFor(std::chrono::seconds(2));
        host.close();
        pumpFor(std::chrono::milliseconds(500));
    }
    host.saveHistory(history());
    return openUntilShown(host, how == Restore::withSlide).value_or(failed);
}

// Restores the HTML row as it first arrives, lets the chat measure its page, and keeps the envelope as the history
// then holds it.
QJsonObject prepareHtml(Host &host, const QString &file)
{
    host.saveHistory({sample("offers")});
    host.open();
    std::optional<Envelope> measured;
    waitUntil(
        [&] {
            const std::optional<QList<Envelope>> envelopes = ChatHistory().getMessages();
            if (envelopes && !envelopes->isEmpty() && envelopes->first().content.value(0).htmlHeight)
                measured = envelopes->first();
            return measured.has_value();
        },
        std::chrono::seconds(60));
    if (!measured)
        qFatal("The HTML row was never measured");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(json::encodeBytes(*measured)) < 0)
        qFatal("Cannot write %s", qPrintable(file));
    return {{"ok", true}};
}

// One more message as the poll brings it: decoded, shown and painted. The delayed scroll after it is the design's
// own delay, so the bench scrolls at once.
QJsonObject measureAppend(Host &host)
{
    constexpr int repeats = 15;
    QJsonObject result;
    bank::Bank replies(bank::Bank::Options{.bot = false});
    std::mt19937 random(7);
    // 10 against 1,000 for the append line; 100, 1,000 and 10,000 for how it grows.
    for (const int present : {10, 100, 1000, 10000}) {
        host.saveHistory(texts(present, random));
        if (!openUntilShown(host))
            qFatal("The history was not shown");
        awaitGreeting(host);
        ChatHistory saved;
        saved.checkHadHistory();
        std::vector<double> shown, saves;
        for (int repeat = 0; repeat < repeats; ++repeat) {
            const QString msgId = QString("bench-%1-%2").arg(present).arg(repeat);
            replies.deliver(json::encode(textEnvelope(chineseText(random))).toObject(), {.msgId = msgId});
            const QByteArray body =
                replies.handle({.method = "GET", .path = "/flow/getMsg", .query = "sessionId=bench"}).body;
            replies.handle({.method = "GET", .path = "/flow/checkGetMsg", .query = "msgId=" + msgId.toUtf8()});
            const Clock::time_point start = Clock::now();
            const TransferGetMsg::Output reply = TransferGetMsgResponse::parse(body);
            host.chat()->handleResponse(reply.msgModel->content, true);
            showEnd(host);
            const RowId row = transcriptOf(host).rows().last();
            const std::optional<Clock::time_point> painted =
                waitForPaint([&](QWidget *widget) { return isWithin(widget, transcriptOf(host).cellOf(row)); });
            shown.push_back(painted ? Milliseconds(*painted - start).count() : -1);

            const Clock::time_point saveStart = Clock::now();
            saved.append(filterUnnecessaryMessage(reply.msgModel->content));
            saves.push_back(msSince(saveStart));
            pumpFor(std::chrono::milliseconds(50));
        }
        result.insert(QString("shown%1").arg(present), toArray(shown));
        result.insert(QString("save%1").arg(present), toArray(saves));
        host.close();
    }
    return result;
}

/// What the stand-in bank hands the chat, and when: the poll's reply that carries a message, and the acknowledgement
/// that follows its save. The bank answers on its own threads.
class BankClock {
public:
    explicit BankClock(bank::StandInBank &bank) : m_bank(bank)
    {
        // The latest registration of a path wins: these answer as the bank does, and note the time.
        for (const char *path : {"/flow/getMsg", "/flow/checkGetMsg"})
            bank.server().on({}, path, [this](const bank::ReceivedRequest &request) { return answer(request); });
    }

    /// From now on, watches for the message of that id.
    void await(const QString &msgId)
    {
        const std::lock_guard lock(m_mutex);
        m_msgId = msgId.toUtf8();
        m_handed.reset();
        m_acknowledged.reset();
    }

    std::optional<Clock::time_point> handed() const
    {
        const std::lock_guard lock(m_mutex);
        return m_handed;
    }

    std::optional<Clock::time_point> acknowledged() const
    {
        const std::lock_guard lock(m_mutex);
        return m_acknowledged;
    }

private:
    bank::Reply answer(const bank::ReceivedRequest &request)
    {
        bank::BankRequest read{request.method, request.path, request.query, {}, request.body};
        for (const auto &[name, value] : request.headers)
            read.headers.append({name, value});
        const bank::BankReply reply = m_bank->handle(read);
        const Clock::time_point now = Clock::now();
        {
            const std::lock_guard lock(m_mutex);
            if (!m_msgId.isEmpty() && request.path.endsWith("/getMsg") && reply.body.contains(m_msgId) && !m_handed)
                m_handed = now;
            if (!m_msgId.isEmpty() && request.path.endsWith("/checkGetMsg") && request.query.contains(m_msgId))
                m_acknowledged = now;
        }
        return {.status = reply.status, .body = reply.body, .contentType = reply.contentType, .delay = reply.delay};
    }

    bank::StandInBank &m_bank;
    mutable std::mutex m_mutex;
    QByteArray m_msgId;
    std::optional<Clock::time_point> m_handed, m_acknowledged;
};

// One more message as the customer meets it: from the bank handing it to the chat's poll to the frame in which its
// bubble is wholly on screen, the save, the designed typing dots and the chat's own scroll all inside. The dots and
// the acknowledgement, which the chat sends once the save is done, are timed beside it.
QJsonObject measureAppendFromPoll(Host &host, int repeats)
{
    BankClock bank(*host.bank());
    std::mt19937 random(35);
    QJsonObject result;
    for (const int present : {100, 10000}) {
        host.saveHistory(texts(present, random));
        if (!openUntilShown(host))
            qFatal("The history was not shown");
        awaitGreeting(host);
        std::vector<double> shown, dots, saved;
        for (int repeat = 0; repeat < repeats; ++repeat) {
            const QString msgId = QString("poll-%1-%2").arg(present).arg(repeat);
            const QString text = chineseText(random);
            std::optional<Clock::time_point> dotsFrom, dotsTo, wholly;
            const auto bubble = [&]() -> QWidget * {
                const MessageCollectionView &rows = transcriptOf(host);
                const RowId row = rows.rows().value(rows.rows().size() - 1);
                const MockMessage *message = rows.message(row);
                const auto *shownText = message ? message->kind.as<kinds::Text>() : nullptr;
                return shownText && shownText->text == text ? rows.cellOf(row) : nullptr;
            };
            app().afterEvent = [&](Clock::time_point) {
                const bool typing = transcriptOf(host).isShowingTypingIndicator();
                if (typing && !dotsFrom)
                    dotsFrom = Clock::now();
                if (!typing && dotsFrom && !dotsTo)
                    dotsTo = Clock::now();
            };
            app().onFrame = [&](const std::vector<QWidget *> &) {
                const QWidget *cell = bubble();
                if (!wholly && cell && isWhollyShown(cell))
                    wholly = Clock::now();
            };
            bank.await(msgId);
            (*host.bank())->deliver(json::encode(textEnvelope(text)).toObject(), {.msgId = msgId});
            waitUntil([&] { return wholly && bank.acknowledged(); }, std::chrono::seconds(20));
            app().afterEvent = {};
            app().onFrame = {};
            const std::optional<Clock::time_point> handed = bank.handed(), acknowledged = bank.acknowledged();
            const auto since = [&](std::optional<Clock::time_point> time) {
                return handed && time ? Milliseconds(*time - *handed).count() : -1;
            };
            shown.push_back(since(wholly));
            saved.push_back(since(acknowledged));
            dots.push_back(dotsFrom && dotsTo ? Milliseconds(*dotsTo - *dotsFrom).count() : -1);
            pumpFor(std::chrono::milliseconds(500));
        }
        result.insert(QString("shown%1").arg(present), toArray(shown));
        result.insert(QString("dots%1").arg(present), toArray(dots));
        result.insert(QString("acknowledged%1").arg(present), toArray(saved));
        host.close();
    }
    return result;
}

bool isInCardStrip(const QWidget *widget)
{
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        if (qobject_cast<const CardStrip *>(each))
            return true;
    }
    return false;
}

/// Wheels through the whole transcript from the top, as a customer reading it does, one step a frame.
/// Brings the whole saved history into the transcript as a customer does who scrolls up to its start by the wheel: the
/// chat reads older rows as its top comes near. A step of half a screen meets them before the top, as a hand does.
void readToTheStart(RecyclingList &list, int step)
{
    const QPointF centre = QRectF(list.rect()).center();
    for (qsizetype rows = -1, calm = 0; calm < 25;) {
        QWheelEvent wheel(centre, list.mapToGlobal(centre), QPoint(0, step), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
        pumpFor(std::chrono::milliseconds(1));
        calm = list.rowCount() == rows && list.offset() == 0 ? calm + 1 : 0;
        rows = list.rowCount();
    }
}

/// Scrolls from the start of the whole history to its end by the wheel, as a customer reads it.
void wheelThrough(Host &host, int step, std::vector<double> *costs, std::vector<double> *stripCosts,
                  std::vector<double> *cpuCosts = nullptr)
{
    RecyclingList &list = transcriptOf(host).list();
    readToTheStart(list, list.viewportLength() / 2);
    pumpFor(std::chrono::milliseconds(500));
    const QPointF centre = QRectF(list.rect()).center();
    for (int guard = 0; guard < 100000 && list.offset() < list.maximumOffset(); ++guard) {
        bool strip = false;
        std::optional<Clock::time_point> painted;
        double cpuAtPaint = 0;
        app().onFrame = [&](const std::vector<QWidget *> &widgets) {
            if (!painted) {
                painted = Clock::now();
                cpuAtPaint = threadCpuMs();
            }
            strip = strip || std::ranges::any_of(widgets, isInCardStrip);
        };
        const Clock::time_point start = Clock::now();
        const double cpuAtStart = threadCpuMs();
        QWheelEvent wheel(centre, list.mapToGlobal(centre), QPoint(0, -step), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
        waitUntil([&] { return painted.has_value(); }, std::chrono::milliseconds(200));
        app().onFrame = {};
        if (!painted)
            continue;
        const double cost = Milliseconds(*painted - start).count();
        if (costs)
            costs->push_back(cost);
        if (cpuCosts)
            cpuCosts->push_back(cpuAtPaint - cpuAtStart);
        if (strip && stripCosts)
            stripCosts->push_back(cost);
    }
}

QJsonObject measureScroll(Host &host, const QString &htmlFile)
{
    std::mt19937 random(1000);
    host.saveHistory(mixed(1000, random, measuredHtml(htmlFile)));
    if (!openUntilShown(host))
        qFatal("The history was not shown");
    awaitGreeting(host);
    std::vector<double> costs, stripCosts, cpuCosts;
    app().frameCosts.clear();
    app().recordsFrameCosts = true;
    wheelThrough(host, 60, &costs, &stripCosts, &cpuCosts);
    app().recordsFrameCosts = false;
    const std::vector<double> everyFrame = std::exchange(app().frameCosts, {});
    return {{"frames", static_cast<qint64>(costs.size())},
            {"p50", median(costs)},
            {"p99", percentile(costs, 0.99)},
            {"max", percentile(costs, 1.0)},
            {"stripFrames", static_cast<qint64>(stripCosts.size())},
            {"stripP99", percentile(stripCosts, 0.99)},
            {"stripMax", percentile(stripCosts, 1.0)},
            {"paintP99", percentile(everyFrame, 0.99)},
            {"cpuP50", median(cpuCosts)},
            {"cpuP99", percentile(cpuCosts, 0.99)}};
}

/// Whether the rows on screen cover it, as a customer reading sees them: nothing left blank at the top, the bottom or
/// between two rows but the gaps that the list itself leaves.
bool coversScreen(RecyclingList &list)
{
    constexpr int ownGap = 40;  // The list's inset, and the space between two rows.
    std::vector<std::pair<int, int>> shown;
    for (const RowId row : list.displayedRows()) {
        const QWidget *cell = list.cellOf(row);
        if (!cell || !cell->isVisible())
            continue;
        const int top = cell->mapTo(&list, QPoint()).y();
        if (top + cell->height() > 0 && top < list.viewportLength())
            shown.emplace_back(top, top + cell->height());
    }
    if (shown.empty())
        return false;
    std::ranges::sort(shown);
    int reached = shown.front().first > ownGap ? -1 : shown.front().second;
    for (const auto &[top, bottom] : shown) {
        if (reached < 0 || top - reached > ownGap)
            return false;
        reached = std::max(reached, bottom);
    }
    return reached >= list.viewportLength() - ownGap;
}

// A customer reading back the whole of a long history: from the newest row up to the first, by the wheel, half a
// screen a step. The chat reads older rows from the history as the top comes near.
QJsonObject measureReadBack(Host &host, int count)
{
    std::mt19937 random(count);
    host.saveHistory(texts(count, random));
    if (!openUntilShown(host))
        qFatal("The history was not shown");
    awaitGreeting(host);
    RecyclingList &list = transcriptOf(host).list();
    const QPointF centre = QRectF(list.rect()).center();
    const int step = list.viewportLength() / 2;
    std::vector<double> costs, cpuCosts;
    int blank = 0;
    const Clock::time_point start = Clock::now();
    for (qsizetype rows = -1, calm = 0; calm < 25;) {
        std::optional<Clock::time_point> painted;
        double cpuAtPaint = 0;
        app().onFrame = [&](const std::vector<QWidget *> &) {
            if (!painted) {
                painted = Clock::now();
                cpuAtPaint = threadCpuMs();
            }
        };
        const Clock::time_point began = Clock::now();
        const double cpuAtStart = threadCpuMs();
        QWheelEvent wheel(centre, list.mapToGlobal(centre), QPoint(0, step), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
        waitUntil([&] { return painted.has_value(); }, std::chrono::milliseconds(200));
        app().onFrame = {};
        if (painted) {
            costs.push_back(Milliseconds(*painted - began).count());
            cpuCosts.push_back(cpuAtPaint - cpuAtStart);
            blank += coversScreen(list) ? 0 : 1;
        }
        calm = list.rowCount() == rows && list.offset() == 0 ? calm + 1 : 0;
        rows = list.rowCount();
    }
    const double seconds = msSince(start) / 1000;
    return {{"frames", static_cast<qint64>(costs.size())},
            {"p50", median(costs)},
            {"p99", percentile(costs, 0.99)},
            {"max", percentile(costs, 1.0)},
            {"cpuP99", percentile(cpuCosts, 0.99)},
            {"blankFrames", blank},
            {"rowsRead", static_cast<qint64>(list.rowCount())},  // With this conversation's greeting below them.
            {"history", count},
            {"seconds", seconds}};
}

QJsonObject measureMemory(Host &host, const QString &kind, int count, const QString &htmlFile)
{
    std::mt19937 random(1000);
    host.saveHistory(kind == "texts" ? texts(count, random) : mixed(count, random, measuredHtml(htmlFile)));
    if (!openUntilShown(host))
        qFatal("The history was not shown");
    awaitGreeting(host);
    // Every row is read and shown once, a screen at a time: what the chat holds then is what a customer who has
    // read the whole conversation leaves it holding.
    RecyclingList &list = transcriptOf(host).list();
    readToTheStart(list, list.viewportLength());
    while (list.offset() < list.maximumOffset()) {
        list.scrollTo(list.offset() + list.viewportLength());
        QCoreApplication::processEvents();  // Laid out and painted.
    }
    pumpFor(std::chrono::seconds(3));
    return {{"unique", uniqueMegabytes()},
            {"pss", pssMegabytes()},
            {"privateDirty", privateMegabytes("Private_Dirty:")},
            {"processes", processCount()}};
}

QJsonObject measureRest(Host &host, const QString &htmlFile)
{
    std::mt19937 random(1000);
    host.saveHistory(mixed(1000, random, measuredHtml(htmlFile)));
    if (!openUntilShown(host))
        qFatal("The history was not shown");
    pumpFor(std::chrono::seconds(5));
    QJsonArray shares;
    for (int window = 0; window < 3; ++window) {
        const double cpu = cpuSeconds();
        const Clock::time_point start = Clock::now();
        // Sleeping in the event loop, as an application at rest does.
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        shares.append(100 * (cpuSeconds() - cpu) / (msSince(start) / 1000));
    }
    return {{"percent", shares}};
}

/// The form that a sample reply opens, if it opens one.
bool opensForm(const Envelope &envelope)
{
    const DispatchPlan plan = planDispatch(envelope, true, true, QDateTime::currentDateTime());
    return std::ranges::any_of(
        plan.effects, [](const DispatchEffect &step) { return std::holds_alternative<effect::OpenForm>(step); });
}

QJsonObject measureForms(Host &host, const QString &bankAddress)
{
    constexpr int repeats = 3;
    host.open();
    settle(host);
    FormCoordinator *forms = host.chat()->findChild<FormCoordinator *>();
    if (!forms)
        qFatal("The chat has no form sheet");
    QJsonObject result;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const QString &name : sampleNames()) {
            const Envelope envelope = sample(name, bankAddress);
            if (!opensForm(envelope))
                continue;
            const CustomTableView *before = forms->customTableView();
            const Clock::time_point start = Clock::now();
            host.chat()->handleResponse(envelope, true);
            const std::optional<Clock::time_point> painted = waitForPaint(
                [&](QWidget *widget) {
                    const CustomTableView *sheet = forms->customTableView();
                    return sheet && sheet != before && isWithin(widget, sheet);
                },
                std::chrono::seconds(5));
            const CustomTableView *sheet = forms->customTableView();
            QJsonObject figures{{"sheet", painted ? Milliseconds(*painted - start).count() : -1}};
            // A page inside the sheet: the first frame that paints it with content, which a look at the page
            // in that frame shows.
            if (sheet && painted) {
                const QList<QWebEngineView *> pages = sheet->findChildren<QWebEngineView *>();
                const QList<DocumentView *> documents = sheet->findChildren<DocumentView *>();
                QWidget *shownPage = nullptr;
                const auto pageOf = [&](QWidget *widget) -> QWidget * {
                    for (QWebEngineView *view : pages) {
                        if (view->isVisible() && widget != view && isWithin(widget, view))
                            return view;
                    }
                    // A PDF's pages are one widget, which shows a blank sheet for a page until the page is drawn.
                    const auto *pdf = dynamic_cast<PdfPages *>(widget);
                    const bool isDocument =
                        pdf && pdf->isDrawn(0) &&
                        std::ranges::any_of(documents, [&](DocumentView *view) { return isWithin(widget, view); });
                    return isDocument ? widget : nullptr;
                };
                const auto isPageWithInk = [&](QWidget *widget) {
                    QWidget *page = pageOf(widget);
                    if (page && inkShare(page) >= leastInk)
                        shownPage = page;
                    return shownPage != nullptr;
                };
                if (!pages.isEmpty() || name.contains("pdf")) {
                    const std::optional<Clock::time_point> page = waitForPaint(isPageWithInk, std::chrono::seconds(10));
                    figures.insert("page", page ? Milliseconds(*page - start).count() : -1);
                    if (shownPage) {
                        figures.insert("inkAtStop", inkShare(shownPage));
                        keepPicture(shownPage, "form-" + name);
                    } else {
                        keepPicture(forms->customTableView(), "form-without-content-" + name);
                    }
                }
            }
            QJsonArray runs = result.value(name).toArray();
            runs.append(figures);
            result.insert(name, runs);
            pumpFor(std::chrono::milliseconds(400));
        }
    }
    return result;
}

QJsonObject snapshot()
{
    return {{"pss", pssMegabytes()},
            {"private", privateMegabytes("Private_Dirty:")},
            {"privateClean", privateMegabytes("Private_Clean:")},
            {"ownPrivate", ownPrivateMegabytes()},
            {"heapInUse", heapInUseMegabytes()},
            {"threads", threadCount()},
            {"descriptors", descriptorCount()},
            {"processes", processCount()},
            {"threadNames", QJsonArray::fromStringList(threadNames())},
            {"descriptorTargets", QJsonArray::fromStringList(descriptorTargets())}};
}

// Open, texts and cards, close: again and again, as a customer who keeps coming back does.
QJsonObject measureRounds(Host &host, int rounds)
{
    std::mt19937 random(200);
    const QList<Envelope> strips = cardStrips();
    // How long the application's shared pool keeps a thread that has nothing to do, and a little more.
    const auto idleThreadLifetime =
        std::chrono::milliseconds(QThreadPool::globalInstance()->expiryTimeout()) + std::chrono::seconds(1);
    QJsonObject result;
    int unpainted = 0;
    for (int round = 1; round <= rounds; ++round) {
        host.open();
        waitUntil([&] { return host.chat() != nullptr; });
        for (int text = 0; text < 4; ++text)
            host.chat()->handleResponse(textEnvelope(chineseText(random)), true);
        host.chat()->handleResponse(strips.at(round % strips.size()), true);
        host.chat()->handleResponse(strips.at((round + 1) % strips.size()), true);
        showEnd(host);
        const RowId last = transcriptOf(host).rows().last();
        if (!waitForPaint([&](QWidget *widget) { return isWithin(widget, transcriptOf(host).cellOf(last)); },
                          std::chrono::seconds(5)))
            ++unpainted;
        host.close();
        const QString name = round == rounds             ? QString("atEnd")
                             : round == 1 || round == 10 ? QString("after%1").arg(round)
                                                         : QString();
        if (!name.isEmpty()) {
            pumpFor(std::chrono::seconds(1));
            result.insert(name, snapshot());
            // Qt draws large images on the threads of the application's shared pool, which keeps each of them for
            // half a minute once it is idle: what is left after that stays.
            pumpFor(idleThreadLifetime);
            result.insert(name + "Settled", snapshot());
        }
    }
    result.insert("rounds", rounds);
    result.insert("unpainted", unpainted);
    return result;
}

}  // namespace

QJsonObject runChild(const QString &name, const QStringList &arguments, const QString &bank, const QByteArray &rootPem)
{
    const QString argument = arguments.value(0);
    if (name == "append-poll") {
        Host own;  // With a bank of its own, whose answers this process times.
        return measureAppendFromPoll(own, argument.toInt());
    }
    Host host({.bankUrl = bank, .rootPem = rootPem, .showsText = name != "open-plain"});
    if (name == "open" || name == "open-plain")
        return measureOpen(host);
    if (name == "restore" || name == "restore-unslid" || name == "restore-unslid-again") {
        const Restore how = name == "restore"          ? Restore::withSlide
                            : name == "restore-unslid" ? Restore::unslid
                                                       : Restore::unslidAgain;
        return measureRestore(host, argument, arguments.value(1).toInt(), arguments.value(2), how);
    }
    if (name == "prepare-html")
        return prepareHtml(host, argument);
    if (name == "append")
        return measureAppend(host);

    if (name == "scroll")
        return measureScroll(host, argument);
    if (name == "read-back")
        return measureReadBack(host, argument.toInt());
    if (name == "memory")
        return measureMemory(host, argument, arguments.value(1).toInt(), arguments.value(2));
    if (name == "rest")
        return measureRest(host, argument);
    if (name == "forms")
        return measureForms(host, QUrl(bank).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString());
    if (name == "rounds")
        return measureRounds(host, argument.toInt());
    qFatal("No measurement is called %s", qPrintable(name));
}

}  // namespace kivra::bench
