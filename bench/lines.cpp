#include "bench/lines.h"

#include "bank/stand_in_bank.h"
#include "bench/corpus.h"
#include "bench/harness.h"
#include "bench/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace kivra::bench {

namespace {

/// The median of the runs that measured something: a failed run is -1 in the figures, and counted in the line.
double measured(const std::vector<double> &values)
{
    return figureOf(values).median;
}

/// One figure of each run, -1 where the run failed.
std::vector<double> samples(const QList<QJsonObject> &runs, const QString &key)
{
    std::vector<double> values;
    for (const QJsonObject &run : runs)
        values.push_back(run.value(key).toDouble(-1));
    return values;
}

QJsonArray runsArray(const QList<QJsonObject> &runs)
{
    QJsonArray array;
    for (const QJsonObject &run : runs)
        array.append(run);
    return array;
}

// Starts the children and collects what they print. One object serves the whole table: its bank
// answers them, its temporary folder holds their files, and its store of runs is what the lines
// share.
class Runner {
public:
    explicit Runner(bool quick) : m_quick(quick)
    {
        // The root is written once, before any child starts, because launch() gives each of them
        // this path as an argument.
        m_root = m_folder.filePath("root.pem");
        QFile root(m_root);
        if (!root.open(QIODevice::WriteOnly) || root.write(m_bank.root().pem()) < 0)
            qFatal("Cannot write the bank's root");
        // Only the path is set here; prepareHtml() has the file made when a line first needs it.
        m_html = m_folder.filePath("measured_html.json");
        // The log lies one folder above the program and is emptied at each start of the bench.
        m_log.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath("../bench.log"));
        m_log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    int repeats(int quick, int full) const { return m_quick ? quick : full; }
    const QString &htmlFile() const { return m_html; }

    /// The last line of a child's standard output: its figures.
    QByteArray run(const QString &name, const QStringList &arguments = {}, int timeoutSeconds = 600)
    {
        const std::unique_ptr<QProcess> process = launch(name, arguments);
        return finish(*process, name, arguments, timeoutSeconds);
    }

    QJsonObject runJson(const QString &name, const QStringList &arguments = {}, int timeoutSeconds = 600)
    {
        return QJsonDocument::fromJson(run(name, arguments, timeoutSeconds)).object();
    }

    /// The figures of that many runs of a child, an empty object for each that failed. Lines that need the same
    /// runs share them, so that the table costs no more than its distinct measurements.
    QList<QJsonObject> runs(const QString &name, const QStringList &arguments, int repeats)
    {
        // The key is the name and the arguments joined by spaces, such as "restore texts 1000", so
        // two lines share runs only if they build exactly the same arguments. The reference stays
        // valid during the loop because runJson() adds nothing to m_runs.
        QList<QJsonObject> &done = m_runs[(QStringList{name} + arguments).join(' ')];
        // Only the runs that are still missing are made: with 2 stored and 5 wanted, three
        // children start. A failed run is stored too and is not tried again.
        while (done.size() < repeats)
            done << runJson(name, arguments);
        // An earlier line may have asked for more runs than this one, so the list is cut to the
        // number wanted.
        return done.mid(0, repeats);
    }

    struct Start {
        QString name;
        QStringList arguments;
        int frames = 1;
    };

    /// Starts the children at the same moment, so that a burst of another program's work falls on each of them
    /// alike, and answers for each the milliseconds from its own start to each frame that it reports: -1 for one that
    /// never came.
    std::vector<std::vector<double>> runStartsTogether(const std::vector<Start> &starts)
    {
        // All children are launched before the first is waited for; waiting inside the first loop
        // would run them one after another.
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<Clock::time_point> started;
        for (const Start &start : starts) {
            // Taken before the launch, so that creating the process counts as part of its start.
            started.push_back(Clock::now());
            processes.push_back(launch(start.name, start.arguments));
        }
        std::vector<std::vector<double>> times;
        for (size_t child = 0; child < starts.size(); ++child) {
            const Start &start = starts[child];
            // Waiting for the children in turn does not distort their times, since each prints the
            // moments of its frames itself. The line holds one number for each frame, parted by
            // spaces.
            const QList<QByteArray> answer = finish(*processes[child], start.name, start.arguments, 120).split(' ');
            std::vector<double> &frames = times.emplace_back();
            for (int frame = 0; frame < start.frames; ++frame) {
                // A number that is missing or cannot be read becomes 0, and so -1 below.
                const long long done = answer.value(frame).toLongLong();
                // The number is taken as nanoseconds of the steady clock, which on Linux all
                // processes share, so it can be set against a start noted here. A start at
                // 5,000,000,000 and a frame at 5,120,000,000 make 120 ms.
                const Clock::time_point at{std::chrono::nanoseconds(done)};
                frames.push_back(done <= 0 ? -1 : Milliseconds(at - started[child]).count());
            }
        }
        return times;
    }

    /// A folder of its own for each child: a customer whose history holds one greeting.
    QString returningCustomer()
    {
        // The counter goes into the name, so each call gets a fresh folder and no child begins
        // with what an earlier one left in its store.
        QString folder = m_folder.filePath(QString("returning-%1").arg(++m_customers));
        prepareReturningCustomer(folder, m_bank,
                                 {textEnvelope(QStringLiteral("您好，我是智能助理，很高興為您服務。"))});
        return folder;
    }

private:
    std::unique_ptr<QProcess> launch(const QString &name, const QStringList &arguments) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProgram(QCoreApplication::applicationFilePath());
        // The fixed part comes first: the kind of child, the bank's address and the path of its
        // root. What a line adds follows after these.
        process->setArguments(QStringList{"--child", name, m_bank.flowApiUrl().toString(), m_root} + arguments);
        // Returns without waiting for the child, which is what lets runStartsTogether() overlap
        // them.
        process->start();
        return process;
    }

    /// Waits for a child, keeps what it wrote to its standard error in the log and answers the last line of its
    /// standard output: empty when it failed.
    QByteArray finish(QProcess &process, const QString &name, const QStringList &arguments, int timeoutSeconds)
    {
        // The limit is given in seconds and the call takes milliseconds: 600 becomes 600,000. A
        // child that is killed is waited for again, so that its exit status is known below; it
        // counts as a crash and the answer is empty.
        if (!process.waitForFinished(timeoutSeconds * 1000)) {
            process.kill();
            process.waitForFinished();
        }
        // Done after failed children as well, since they are the likeliest to leave messages
        // unread.
        drain();
        const QByteArray errors = process.readAllStandardError();
        // Written before the exit is judged, so that the log keeps the messages of failed runs
        // too.
        m_log.write("== " + name.toUtf8() + ' ' + arguments.join(' ').toUtf8() + '\n' + errors);
        m_log.flush();
        // Trimmed first, or the final line break would make the last line an empty one. Splitting
        // empty output still gives one empty element, so last() has something to answer.
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "kivra-bench: %s %s failed; see bench.log\n", qPrintable(name),
                         qPrintable(arguments.join(' ')));
            return {};
        }
        return lines.last();
    }

    /// Takes what the last child left unread, such as its greeting, so that the next one gets only its own.
    void drain()
    {
        // Each message is fetched and then acknowledged with the msgId of its reply, by handing
        // both requests to the bank directly and not over the network. The loop goes on until the
        // bank reports an empty queue.
        while (m_bank->queued() > 0) {
            const QByteArray reply =
                m_bank->handle({.method = "GET", .path = "/flow/getMsg", .query = "sessionId=drain"}).body;
            const QString msgId = QJsonDocument::fromJson(reply).object().value("msgId").toString();
            m_bank->handle({.method = "GET", .path = "/flow/checkGetMsg", .query = "msgId=" + msgId.toUtf8()});
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The children draw without a display unless KIVRA_BENCH_PLATFORM names another Qt
        // platform.
        environment.insert("QT_QPA_PLATFORM", environment.value("KIVRA_BENCH_PLATFORM", "offscreen"));
        // Settings, data and caches go to the temporary folder, so the children neither read nor
        // change those of the user who runs the bench. All children share that folder.
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(variable, m_folder.path());
        // Without a session bus the children cannot reach the services of the desktop, and without
        // a proxy their requests go straight to the bank.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        environment.insert("no_proxy", "*");
        if (geteuid() == 0)
            environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");  // The web engine refuses root otherwise.
        return environment;
    }

    bool m_quick;
    bank::StandInBank m_bank;
    QTemporaryDir m_folder;
    QString m_root;
    QString m_html;
    QFile m_log;
    int m_customers = 0;
    // Keyed as runs() builds it. The empty objects of failed runs are in it as well.
    QHash<QString, QList<QJsonObject>> m_runs;
};

Line openLine(Runner &runner)
{
    std::vector<double> first, again, plain;
    // One "open" child gives both the first and the second opening, while the host without text
    // needs a process of its own. The two kinds alternate, so that a slow spell of the machine
    // touches both.
    for (int repeat = 0; repeat < runner.repeats(2, 7); ++repeat) {
        const QJsonObject figures = runner.runJson("open");
        first.push_back(figures.value("first").toDouble(-1));
        again.push_back(figures.value("again").toDouble(-1));
        plain.push_back(runner.runJson("open-plain").value("first").toDouble(-1));
    }
    const double value = measured(first);
    // The parts of a line in order: its name, what was measured, the target in words, the result
    // in words, whether the target was reached, and the raw figures. Only the first opening is
    // judged here; the other two are reported beside it.
    return {"open",
            "`activeSDK` to the first painted frame of the chat",
            "60 ms",
            QString("%1 ×%2 (opened again: %3; over a host that never drew text: %4)")
                .arg(ms(value))
                .arg(first.size())
                .arg(ms(measured(again)), ms(measured(plain))),
            reaches(figureOf(first), 60),
            QJsonObject{{"first", toArray(first)}, {"again", toArray(again)}, {"plainHost", toArray(plain)}}};
}

Line startLine(Runner &runner)
{
    std::vector<double> empty, text, bubble, bubbleBegun;
    // A child takes a tenth of a second; many of them keep a noisy machine's moments out of the medians. The three
    // start together, each time in the other order, so that another program's burst of work falls on all of them.
    for (int repeat = 0; repeat < runner.repeats(3, 21); ++repeat) {
        // Each repeat needs a new returning customer, because the last child's folder has been
        // used. That child reports two frames, the others one.
        std::vector<Runner::Start> starts{
            {.name = "start-empty"},
            {.name = "start-text"},
            {.name = "start-bubble", .arguments = {runner.returningCustomer()}, .frames = 2}};
        if (repeat % 2 == 1)
            std::ranges::reverse(starts);
        std::vector<std::vector<double>> times = runner.runStartsTogether(starts);
        // The times come in the order of the launches, so they are turned back after an odd
        // repeat. From here on index 0 is the empty window, 1 the text and 2 the bubble.
        if (repeat % 2 == 1)
            std::ranges::reverse(times);
        // Of the bubble's two frames, the one with the whole bubble is reported first and the one
        // with its first part second, although the second was painted no later.
        empty.push_back(times[0][0]);
        text.push_back(times[1][0]);
        bubble.push_back(times[2][0]);
        bubbleBegun.push_back(times[2][1]);
    }
    // Each chat against the empty window that started with it.
    std::vector<double> ratios;
    // Both halves of a pair must have succeeded, or the ratio is -1 and stays out of the median. A
    // chat of 180 ms beside a window of 120 ms gives 1.5, which still reaches the target.
    for (size_t repeat = 0; repeat < bubble.size(); ++repeat)
        ratios.push_back(bubble[repeat] > 0 && empty[repeat] > 0 ? bubble[repeat] / empty[repeat] : -1);
    // The target is held against the median of the ratios and not against the ratio of the
    // medians: a slow moment lengthens both halves of a pair and largely cancels out within it.
    const double ratio = measured(ratios);
    return {"start",
            "process start to the frame with the whole first text bubble on screen",
            "1.5 × an empty Qt window linked to the same libraries",
            QString("%1 vs %2: %3× ×%4, the median of the ratios of the pairs (the first frame with a part of it: "
                    "%5 = %6×; a window with one line of Chinese text: %7 = %8×)")
                .arg(ms(measured(bubble)), ms(measured(empty)))
                .arg(ratio, 0, 'f', 2)
                .arg(empty.size())
                .arg(ms(measured(bubbleBegun)))
                .arg(measured(bubbleBegun) / measured(empty), 0, 'f', 2)
                .arg(ms(measured(text)))
                .arg(measured(text) / measured(empty), 0, 'f', 2),
            ratio > 0 && ratio <= 1.5 && figureOf(bubble).isWhole(),
            QJsonObject{{"empty", toArray(empty)},
                        {"text", toArray(text)},
                        {"bubble", toArray(bubble)},
                        {"bubbleBegun", toArray(bubbleBegun)},
                        {"ratios", toArray(ratios)}}};
}

void prepareHtml(Runner &runner)
{
    // The child makes the file once and later lines reuse it. If it failed and left no file, the
    // next line that needs one tries again.
    if (!QFile::exists(runner.htmlFile()))
        runner.run("prepare-html", {runner.htmlFile()});
}

/// The restore child's arguments: what the history holds, and how many envelopes.
QStringList restoring(Runner &runner, const QString &kind, int count)
{
    // Texts need no HTML envelope, so their arguments hold no path. The list is also part of the
    // key in runs(), which is how the restore lines and the growth line come to share their
    // children.
    if (kind == "texts")
        return {kind, QString::number(count)};
    // The file has to exist before the child that reads it is started.
    prepareHtml(runner);
    return {kind, QString::number(count), runner.htmlFile()};
}

/// How many runs had content in every page on screen when the clock stopped.
qsizetype inkedRuns(const QList<QJsonObject> &runs)
{
    // The key must be there, so a failed run does not count. An empty list does, since all_of()
    // holds for no elements: a run without web pages on screen has nothing that could be blank.
    return std::ranges::count_if(runs, [](const QJsonObject &run) {
        const QJsonArray ink = run.value("inkAtStop").toArray();
        return run.contains("inkAtStop") &&
               std::ranges::all_of(ink, [](const QJsonValue &share) { return share.toDouble() >= leastInk; });
    });
}

// Shared by the lines for texts and for mixed rows. Each run carries three figures: the time with
// the slide, the time less the slide's frames, and the slide itself. A withSlideTarget of 0 means
// that only the time without the slide is judged.
Line restoreLine(Runner &runner, const QString &kind, double withSlideTarget, double withoutTarget)
{
    const QList<QJsonObject> runs = runner.runs("restore", restoring(runner, kind, 1000), runner.repeats(2, 5));
    const Figure with = figureOf(samples(runs, "withSlide"));
    const Figure without = figureOf(samples(runs, "ms"));
    const Figure slide = figureOf(samples(runs, "slide"));
    // Changes only the wording. The check of the ink at the end applies to both kinds, and runs
    // without web pages meet it as long as they report the key.
    const bool hasPages = kind == "mixed";
    const qsizetype inked = inkedRuns(runs);
    QString result =
        QString("%1 with the slide; %2 less the slide's %3").arg(describe(with), ms(without.median), ms(slide.median));
    if (hasPages)
        result += QString("; the pages on screen painted with their content at %1, and still showing it as the clock "
                          "stopped in %2 of %3 runs")
                      .arg(ms(measured(samples(runs, "pagesPainted"))))
                      .arg(inked)
                      .arg(runs.size());
    return {"restore-" + kind,
            QString("restoring 1,000 %1: `activeSDK` to every row on screen painted%2, with the slide and less its "
                    "own frames")
                .arg(kind == "texts" ? "texts" : "mixed rows", hasPages ? ", web pages with their content" : ""),
            withSlideTarget > 0 ? QString("%1 ms with the slide, %2 ms without").arg(withSlideTarget).arg(withoutTarget)
                                : QString("%1 ms without the slide").arg(withoutTarget),
            result,
            (withSlideTarget <= 0 || reaches(with, withSlideTarget)) && reaches(without, withoutTarget) &&
                inked == runs.size(),
            QJsonObject{{"1000", runsArray(runs)}}};
}

Line restoreTextsLine(Runner &runner)
{
    // The 0 leaves the time with the slide unjudged; without it the limit is 100 ms.
    return restoreLine(runner, "texts", 0, 100);
}

Line restoreMixedLine(Runner &runner)
{
    // Both times are judged here: 500 ms with the slide and 150 ms without.
    return restoreLine(runner, "mixed", 500, 150);
}

/// The largest of the runs' figures, or -1 when one of them failed: a line judged on every run.
double worstOf(const std::vector<double> &values)
{
    // One failure spoils the whole line: {80, -1, 95} gives -1 and not 95. An empty list is
    // treated alike, as max_element() would have nothing to point to.
    if (values.empty() || std::ranges::any_of(values, [](double value) { return value < 0; }))
        return -1;
    return *std::ranges::max_element(values);
}

Line restorePagesLine(Runner &runner)
{
    QStringList parts;
    QJsonObject figures;
    bool reached = true;
    for (const int count : {100, 1000}) {
        // The runs with 1,000 rows are those of restore-mixed, taken from the store if that line
        // was measured before.
        const QList<QJsonObject> runs = runner.runs("restore", restoring(runner, "mixed", count), runner.repeats(2, 5));
        const std::vector<double> after = samples(runs, "afterSlide");
        const double worst = worstOf(after);
        const qsizetype inked = inkedRuns(runs);
        parts << QString("%1: %2, the slowest run %3 (the slide %4; its pages with their content at %5 from "
                         "`activeSDK`; still showing it as the clock stopped in %6 of %7 runs)")
                     .arg(QLocale(QLocale::English).toString(count), describe(figureOf(after)), ms(worst),
                          ms(measured(samples(runs, "slide"))), ms(measured(samples(runs, "pagesPainted"))))
                     .arg(inked)
                     .arg(runs.size());
        // Judged by the slowest run, because the target speaks of every run and a median would
        // hide a single slow one. A worst of -1 must be turned away by itself, since it would pass
        // as being under 100. Both counts have to succeed.
        reached = reached && worst >= 0 && worst <= 100 && inked == runs.size();
        figures.insert(QString::number(count), runsArray(runs));
    }
    return {"restore-pages",
            "restoring 100 / 1,000 mixed rows with the slide: from the slide's end to every row on screen painted, "
            "web pages with their content",
            "100 ms in every run",
            parts.join("; "),
            reached,
            figures};
}

Line restoreUnslidLine(Runner &runner)
{
    const QStringList arguments = restoring(runner, "mixed", 1000);
    const int repeats = runner.repeats(2, 5);
    QList<QJsonObject> again, first;
    // Interleaved, so that a busy moment of the machine falls on both alike.
    for (int repeat = 1; repeat <= repeats; ++repeat) {
        // Asking for one run more each time starts exactly one new child, since the earlier ones
        // come from the store: repeat 1 makes the first, repeat 2 adds the second. After the loop
        // each list holds all the runs.
        first = runner.runs("restore-unslid", arguments, repeat);
        again = runner.runs("restore-unslid-again", arguments, repeat);
    }
    const Figure shown = figureOf(samples(first, "ms"));
    const qsizetype inked = inkedRuns(first);
    // Only the process's first chat is judged; the figures of a process that has shown the rows
    // before are there for comparison.
    return {"restore-unslid",
            "restoring 1,000 mixed rows with the slide turned off, in the process's first chat: `activeSDK` to "
            "every row on screen painted, web pages with their content",
            "150 ms",
            QString("%1; the pages on screen painted with their content at %2, and still showing it as the clock "
                    "stopped in %3 of %4 runs (in a process that has shown them before: %5, its pages at %6)")
                .arg(describe(shown), ms(measured(samples(first, "pagesPainted"))))
                .arg(inked)
                .arg(first.size())
                .arg(ms(measured(samples(again, "ms"))), ms(measured(samples(again, "pagesPainted")))),
            reaches(shown, 150) && inked == first.size(),
            QJsonObject{{"first", runsArray(first)}, {"again", runsArray(again)}}};
}

// The growth lines look up figures by these numbers: the append child's keys are built from them,
// as in "shown1000", and the ratios and slopes compare them with each other. A change here has to
// be followed there.
constexpr std::array growthCounts{100, 1000, 10000};

/// The counts of each kind of row that the growth lines restore: texts as far as a history of years.
std::vector<int> countsOfKind(const QString &kind)
{
    std::vector<int> counts(growthCounts.begin(), growthCounts.end());
    // The last point exists for texts alone; mixed rows stop at 10,000.
    if (kind == "texts")
        counts.push_back(100000);
    return counts;
}

/// How many runs a growth line makes of a count: fewer of the largest, which take long.
int growthRepeats(const Runner &runner, int count)
{
    // In a full bench 1,000 rows are run 5 times, 10,000 rows 3 times and 100,000 rows twice; in a
    // quick one 2, 1 and 1. The first number equals that of the restore lines, so those runs are
    // shared in full.
    return count < 10000 ? runner.repeats(2, 5) : count < 100000 ? runner.repeats(1, 3) : runner.repeats(1, 2);
}

/// The later median over the earlier, when both are whole.
std::optional<double> ratioOf(const Figure &after, const Figure &before)
{
    // No ratio is better than a misleading one: a figure that is not whole on either side, or an
    // earlier median of 0, gives nothing. Medians of 120 and 100 give 1.2.
    if (!after.isWhole() || !before.isWhole() || before.median <= 0)
        return std::nullopt;
    return after.median / before.median;
}

QString times(std::optional<double> ratio)
{
    // Written with two decimals, so 1.2 becomes "1.20 ×".
    return ratio ? QString("%1 ×").arg(*ratio, 0, 'f', 2) : QStringLiteral("failed");
}

Line growthRestoreLine(Runner &runner)
{
    QJsonObject figures;
    QStringList parts;
    Growth textGrowth;
    for (const QString kind : {"texts", "mixed"}) {
        Growth growth{.counts = countsOfKind(kind)};
        QJsonObject byCount;
        for (const int count : growth.counts) {
            const QList<QJsonObject> runs =
                runner.runs("restore", restoring(runner, kind, count), growthRepeats(runner, count));
            // The figures are appended in the order of growth.counts, which is what ties each of
            // them to its count.
            growth.figures.push_back(figureOf(samples(runs, "ms")));
            byCount.insert(QString::number(count), runsArray(runs));
        }
        parts << kind + ' ' + describeRatios(growth);
        figures.insert(kind, byCount);
        // Kept beyond the loop, because the target compares texts only.
        if (kind == "texts")
            textGrowth = growth;
    }
    const std::optional<double> tenfold = ratioOf(textGrowth.at(10000), textGrowth.at(1000));
    const std::optional<double> hundredfold = ratioOf(textGrowth.at(100000), textGrowth.at(1000));
    // Put in front afterwards, since the ratios are known only when all counts have been measured.
    parts.prepend(QString("texts: 10,000 %1 and 100,000 %2 of 1,000").arg(times(tenfold), times(hundredfold)));
    // Mixed rows are reported but not judged. A ratio that could not be formed fails the line, as
    // each optional is tested before its value.
    return {"growth-restore",
            QString("restoring %1 texts and 100 / 1,000 / 10,000 mixed rows, less the slide, as the history grows")
                .arg(countsOf(textGrowth)),
            "10,000 texts within 1.5 × of 1,000, and 100,000 within 2 ×",
            parts.join("; "),
            tenfold && *tenfold <= 1.5 && hundredfold && *hundredfold <= 2,
            figures};
}

Line appendLine(Runner &runner)
{
    // One child measures all counts, so a single run is enough, and growth-append asks for the
    // same one and gets it from the store. An empty object stands in if there is none.
    const QJsonObject figures = runner.runs("append", {}, 1).value(0);
    const Figure many = figureOf(numbers(figures.value("shown1000").toArray()));
    const Figure few = figureOf(numbers(figures.value("shown10").toArray()));
    const std::vector<double> saves = numbers(figures.value("save1000").toArray());
    const Figure save = figureOf(saves);
    // Means something only when both figures succeeded; the verdict below therefore also asks that
    // the figure with 10 present is whole.
    const double ratio = many.median / few.median;
    // Four conditions in one: 5 ms for the message, a whole figure to compare with, at most 1.5
    // times its cost, and a save within 16 ms. With medians of 3 ms and 2.5 ms the ratio is 1.2
    // and passes.
    return {"append",
            "one more message, decoded and painted, with 1,000 present",
            "5 ms, and 1.5 × the cost with 10 present; the save reported beside it, within 16 ms",
            QString("%1 vs %2 with 10 = %3×; save %4 (max %5)")
                .arg(describe(many), ms(few.median))
                .arg(ratio, 0, 'f', 2)
                .arg(ms(save.median), ms(saves.empty() ? -1 : *std::ranges::max_element(saves))),
            reaches(many, 5) && few.isWhole() && ratio <= 1.5 && reaches(save, 16),
            QJsonObject{{"shown10", figures.value("shown10")},
                        {"shown1000", figures.value("shown1000")},
                        {"save1000", figures.value("save1000")}}};
}

Line appendPollLine(Runner &runner)
{
    // The repeats are made inside the child, which is told their number; here it runs once.
    const QJsonObject figures = runner.runs("append-poll", {QString::number(runner.repeats(3, 10))}, 1).value(0);
    QStringList parts;
    std::map<int, Figure> own;
    for (const int present : {100, 10000}) {
        const std::vector<double> shown = numbers(figures.value(QString("shown%1").arg(present)).toArray());
        const std::vector<double> dots = numbers(figures.value(QString("dots%1").arg(present)).toArray());
        // What the chat adds to the dots, run by run.
        std::vector<double> chat;
        // Subtracted run by run and not median from median, so that each message is freed from the
        // dots that it waited for itself: 760 ms with dots of 700 ms leaves 60 ms. If either
        // figure is missing or failed, the run counts as failed.
        for (size_t run = 0; run < shown.size(); ++run)
            chat.push_back(shown[run] >= 0 && run < dots.size() && dots[run] >= 0 ? shown[run] - dots[run] : -1);
        // Kept by count, because the verdict needs both figures after the loop.
        own[present] = figureOf(chat);
        parts << QString("%1 present: %2 (the typing dots %3, the rest %4; acknowledged, after its save, at %5)")
                     .arg(
                         QLocale(QLocale::English).toString(present), describe(figureOf(shown)),
                         ms(figureOf(dots).median), ms(own[present].median),
                         ms(figureOf(numbers(figures.value(QString("acknowledged%1").arg(present)).toArray())).median));
    }
    // Compares only what the chat adds. With the dots left in, their 700 ms would be in both
    // figures and would hide almost any growth.
    const double ratio = own[10000].median / own[100].median;
    return {"append-poll",
            "one more message as the customer meets it, with 100 / 10,000 present: from the bank's reply to the "
            "chat's poll to its bubble wholly on screen, with its save, the typing dots and the scroll",
            "beyond the typing dots (700 ms by design), 100 ms with 10,000 present, and within 1.5 × of that with 100",
            parts.join("; ") + QString("; beyond the dots, 10,000 present over 100 = %1×").arg(ratio, 0, 'f', 2),
            reaches(own[10000], 100) && own[100].isWhole() && ratio <= 1.5,
            figures};
}

Line growthAppendLine(Runner &runner)
{
    const QJsonObject figures = runner.runs("append", {}, 1).value(0);
    Growth shown{.counts = {growthCounts.begin(), growthCounts.end()}};
    // Copied while the list of figures is still empty, so that both begin with the same counts and
    // nothing else.
    Growth saves = shown;
    QJsonObject raw;
    for (const int count : growthCounts) {
        // The pairs hold pointers, so the loop fills the two objects themselves; pairs of values
        // would collect the figures in copies that are lost.
        for (const auto &[key, growth] :
             {std::pair{QString("shown%1").arg(count), &shown}, std::pair{QString("save%1").arg(count), &saves}}) {
            growth->figures.push_back(figureOf(numbers(figures.value(key).toArray())));
            raw.insert(key, figures.value(key));
        }
    }
    // The verdict rests on the save with 10,000 present alone. The number after × in the result
    // adds the failed saves to those that were measured, so it tells how many were tried.
    const Figure largest = saves.at(10000);
    return {"growth-append",
            QString("one more message and its save, with %1 present").arg(countsOf(shown)),
            "the save with 10,000 present within 2 ms",
            QString("shown %1; the save %2 ×%3")
                .arg(describeRatios(shown), describeRatios(saves))
                .arg(largest.count + largest.failed),
            reaches(largest, 2),
            raw};
}

Line scrollLine(Runner &runner)
{
    prepareHtml(runner);
    std::vector<double> p99, strip, stripWorst, cpu;
    QJsonArray runs;
    for (int repeat = 0; repeat < runner.repeats(1, 3); ++repeat) {
        // Not taken from the store: each repeat is a new child, and each gives its own
        // percentiles.
        const QJsonObject figures = runner.runJson("scroll", {runner.htmlFile()});
        p99.push_back(figures.value("p99").toDouble(-1));
        strip.push_back(figures.value("stripP99").toDouble(-1));
        stripWorst.push_back(figures.value("stripMax").toDouble(-1));
        cpu.push_back(figures.value("cpuP99").toDouble(-1));
        runs.append(figures);
    }
    // The median of the runs' 99th percentiles, and not a percentile over all their frames
    // together.
    const double value = measured(p99), stripValue = measured(strip);
    // A frame dropped at 60 frames a second is one that takes longer than a refresh.
    const double worst = stripWorst.empty() ? -1 : *std::ranges::max_element(stripWorst);
    // The numbers of frames in the text are those of the first run, as an indication of how much
    // stands behind a percentile.
    const qint64 frames = runs.isEmpty() ? 0 : runs.first().toObject().value("frames").toInteger();
    const qint64 stripFrames = runs.isEmpty() ? 0 : runs.first().toObject().value("stripFrames").toInteger();
    // 1000.0 / 60 is about 16.67 ms, one refresh. The tests for zero or more turn away the -1 of
    // failures, which would otherwise pass as very fast.
    return {"scroll",
            "cost of a frame while scrolling 1,000 mixed",
            "p99 within 16 ms; no card-strip frame beyond a refresh at 60 Hz (16.7 ms)",
            QString("p99 %1 of %2 frames (processor time of the GUI thread: p99 %3); card-strip frames p99 %4, the "
                    "worst %5 of %6; ×%7 runs")
                .arg(ms(value))
                .arg(frames)
                .arg(ms(measured(cpu)))
                .arg(ms(stripValue))
                .arg(ms(worst))
                .arg(stripFrames)
                .arg(runs.size()),
            value >= 0 && value <= 16 && stripValue >= 0 && worst >= 0 && worst <= 1000.0 / 60,
            QJsonObject{{"runs", runs}}};
}

Line readBackLine(Runner &runner)
{
    // The child is also told how many texts to make, so the quick bench reads back a tenth of the
    // full history.
    const int count = runner.repeats(10000, 100000);
    // Up to 100,000 rows are scrolled through half a screen at a time, so the child gets 1800
    // seconds in place of the usual 600.
    const QJsonObject figures = runner.runJson("read-back", {QString::number(count)}, 1800);
    const double p99 = figures.value("p99").toDouble(-1);
    // The default of -1 makes a missing figure fail, because the verdict asks for exactly 0. The
    // same holds for the rows read, which must be at least count.
    const int blank = figures.value("blankFrames").toInt(-1);
    const qint64 read = figures.value("rowsRead").toInteger(-1);
    return {"read-back",
            QString("scrolling up by the wheel from the newest row to the first of %1 texts, half a screen a step")
                .arg(QLocale(QLocale::English).toString(count)),
            "frame p99 within 16 ms; no blank frame; every row of the history read",
            QString("p99 %1 of %2 frames (processor time of the GUI thread: p99 %3; the worst %4); %5 blank frames; "
                    "%6 rows read in %7 s")
                .arg(ms(p99))
                .arg(figures.value("frames").toInteger())
                .arg(ms(figures.value("cpuP99").toDouble(-1)), ms(figures.value("max").toDouble(-1)))
                .arg(blank)
                .arg(QLocale(QLocale::English).toString(read))
                .arg(figures.value("seconds").toDouble(), 0, 'f', 0),
            p99 >= 0 && p99 <= 16 && blank == 0 && read >= count,
            figures};
}

Line formsLine(Runner &runner)
{
    const QJsonObject figures = runner.runJson("forms");
    // Starting at -1 lets the first form that was measured take the place, even one of 0 ms. With
    // no form that has a page, worstPage stays at -1 and does not affect the verdict.
    double worstSheet = -1, worstPage = -1;
    QString slowestSheet, slowestPage;
    bool failed = figures.isEmpty();
    qsizetype repeats = 0;
    // The child answers with one key for each form, whose value is the list of its runs.
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        std::vector<double> sheets, pages;
        for (const QJsonValue run : it.value().toArray()) {
            sheets.push_back(run.toObject().value("sheet").toDouble(-1));
            // Only some forms have a web or PDF page. Without this test the others would add -1
            // and look like failed pages.
            if (run.toObject().contains("page"))
                pages.push_back(run.toObject().value("page").toDouble(-1));
        }
        // The number in the result is that of the last form visited.
        repeats = std::ssize(sheets);
        const double sheet = measured(sheets);
        // A form without any measured opening fails the line, and so does one that has pages of
        // which none was measured. The flag is kept because such a -1 would never show up as the
        // slowest.
        failed = failed || sheet < 0 || (!pages.empty() && measured(pages) < 0);
        if (sheet > worstSheet) {
            worstSheet = sheet;
            slowestSheet = it.key();
        }
        if (!pages.empty() && measured(pages) > worstPage) {
            worstPage = measured(pages);
            slowestPage = it.key();
        }
    }
    // The forms' medians are compared, and the slowest form must keep within the limit: 50 ms for
    // the sheet and 150 ms for a page.
    return {"forms",
            "opening any form, to its first frame",
            "50 ms (web and PDF pages: 150 ms)",
            QString("slowest of %1 forms %2 (%3); pages %4 (%5) ×%6")
                .arg(figures.size())
                .arg(ms(worstSheet), slowestSheet, ms(worstPage), slowestPage)
                .arg(repeats),
            !failed && worstSheet <= 50 && worstPage <= 150,
            figures};
}

/// The memory child's arguments.
QStringList remembering(Runner &runner, const QString &kind, int count)
{
    // The same words in the same order as growth-memory uses, since that line calls this too; it
    // is what makes their runs with 1,000 rows shared.
    QStringList arguments{kind, QString::number(count)};
    if (kind == "mixed") {
        prepareHtml(runner);
        arguments << runner.htmlFile();
    }
    return arguments;
}

Line memoryLine(Runner &runner)
{
    const QList<QJsonObject> texts = runner.runs("memory", remembering(runner, "texts", 1000), runner.repeats(1, 3));
    const QList<QJsonObject> mixed = runner.runs("memory", remembering(runner, "mixed", 1000), runner.repeats(1, 3));
    const Figure text = figureOf(samples(texts, "unique")), mix = figureOf(samples(mixed, "unique"));
    // Puts one figure of both kinds side by side, such as the PSS, for the part of the result that
    // is not judged.
    const auto beside = [&](const char *key) {
        return QString("%1 MB / %2 MB")
            .arg(measured(samples(texts, key)), 0, 'f', 1)
            .arg(measured(samples(mixed, key)), 0, 'f', 1);
    };
    // Both kinds must keep their limits, 130 MB for texts and 290 MB for mixed rows, by the unique
    // set. The PSS moves as other programs map the same files, so it is only shown.
    return {"memory",
            "memory with 1,000 texts / 1,000 mixed after scrolling through: the unique set of all processes (PSS "
            "beside it)",
            "130 MB / 290 MB",
            QString("%1 / %2 (PSS %3; private dirty %4)")
                .arg(describe(text, "MB"), describe(mix, "MB"), beside("pss"), beside("privateDirty")),
            reaches(text, 130) && reaches(mix, 290),
            QJsonObject{{"texts", runsArray(texts)}, {"mixed", runsArray(mixed)}}};
}

Line growthMemoryLine(Runner &runner)
{
    QJsonObject figures;
    QStringList parts;
    bool reached = true;
    for (const QString kind : {"texts", "mixed"}) {
        Growth unique{.counts = countsOfKind(kind)};
        // Copied before any figure is added, so that both start from the same counts.
        Growth dirty = unique;
        QJsonObject byCount;
        for (const int count : unique.counts) {
            // Large histories take long, so they get fewer runs: 10,000 mixed rows always one,
            // 100,000 texts one or two, 10,000 texts one or two, and smaller counts one or three.
            // Those with 1,000 rows match the memory line's number.
            const int repeats = kind == "mixed" && count == 10000 ? 1
                                : count >= 100000                 ? runner.repeats(1, 2)
                                                                  : runner.repeats(1, count < 10000 ? 3 : 2);
            const QList<QJsonObject> runs = runner.runs("memory", remembering(runner, kind, count), repeats);
            unique.figures.push_back(figureOf(samples(runs, "unique")));
            dirty.figures.push_back(figureOf(samples(runs, "privateDirty")));
            byCount.insert(QString::number(count), runsArray(runs));
        }
        parts << QString("%1 %2, %3 MB for each 1,000 rows more (private dirty: %4)")
                     .arg(kind, describeRatios(unique, "MB"), describeSlopes(unique), describeSlopes(dirty));
        figures.insert(kind, byCount);
        if (kind == "texts") {
            // From 1,000 on: below it, what every chat has (fonts, the web engine) is still arriving.
            const std::vector<std::optional<double>> slopes = unique.perThousand();
            // The first slope, from 100 to 1,000, is left out by starting one further on. With 80
            // MB at 1,000 texts and 98 MB at 10,000, the next slope is 18 MB over 9 thousands, or
            // 2 MB, and passes. A slope that could not be formed fails.
            reached = std::all_of(slopes.begin() + 1, slopes.end(),
                                  [](std::optional<double> slope) { return slope && *slope <= 3; });
        }
    }
    // The slopes of mixed rows are reported only; the verdict was set in the round for texts.
    return {"growth-memory",
            "memory, the unique set of all processes, with 100 / 1,000 / 10,000 / 100,000 texts and 100 / 1,000 / "
            "10,000 mixed rows",
            "at most 3 MB for each 1,000 texts more, from 1,000 to 10,000 and from 10,000 to 100,000",
            parts.join("; "),
            reached,
            figures};
}

Line restLine(Runner &runner)
{
    prepareHtml(runner);
    // A single child measures several windows of time, and the median over them keeps one
    // disturbed window from deciding.
    const QJsonObject figures = runner.runJson("rest", {runner.htmlFile()});
    const std::vector<double> shares = numbers(figures.value("percent").toArray());
    const double value = measured(shares);
    // A failure gives -1, which is under 1 as well, so the test for zero or more is needed.
    return {"rest",
            "an open chat at rest (1,000 mixed restored, polling)",
            "under 1 % of a core",
            QString("%1 % ×%2 windows of 10 s").arg(value, 0, 'f', 2).arg(shares.size()),
            value >= 0 && value < 1,
            figures};
}

Line roundsLine(Runner &runner)
{
    const int rounds = runner.repeats(30, 200);
    // Up to 200 rounds in one process, hence the longer limit of 1800 seconds.
    const QJsonObject figures = runner.runJson("rounds", {QString::number(rounds)}, 1800);
    // From the end of the first round: what the process's first chat starts (fonts, caches) is there by then.
    const QJsonObject early = figures.value("after1").toObject(), late = figures.value("atEnd").toObject();
    const QJsonObject tenth = figures.value("after10").toObject();
    // Threads and descriptors once the idle threads of the application's shared pool, where Qt draws large images,
    // have ended.
    const QJsonObject earlySettled = figures.value("after1Settled").toObject();
    const QJsonObject lateSettled = figures.value("atEndSettled").toObject();
    // The difference between the end and an earlier snapshot, which is the first round unless
    // another is given: 100 MB after the first and 103 MB at the end are 3 MB. An empty snapshot
    // also falls back to the first round.
    const auto grown = [&](const char *key, const QJsonObject &from = {}) {
        return late.value(key).toDouble() - (from.isEmpty() ? early : from).value(key).toDouble();
    };
    const double growth = grown("private");
    // Missing figures read as -1, so the verdict's test for exactly 0 fails for a child that did
    // not finish.
    const int unpainted = figures.value("unpainted").toInt(-1);
    // Compares the settled snapshots. The slack goes one way: with 20 threads after the first
    // round and a slack of 2, the end may have 22, and fewer are always fine.
    const auto level = [&](const char *key, int slack) {
        return lateSettled.value(key).toInt() <= earlySettled.value(key).toInt() + slack;
    };
    // Shows the settled numbers first and those taken at once in parentheses, so that threads
    // which merely had not ended yet can be told from ones that stay.
    const auto pair = [&](const char *key) {
        return QString("%1→%2 (at once: %3→%4)")
            .arg(earlySettled.value(key).toInt())
            .arg(lateSettled.value(key).toInt())
            .arg(early.value(key).toInt())
            .arg(late.value(key).toInt());
    };
    // The verdict first asks that both settled snapshots exist. Missing ones would read as 0 on
    // both sides and pass as level. Only the private written memory is held to 5 MB; the other
    // memory figures help to see where growth comes from.
    return {
        "rounds",
        QString("%1 rounds of open, texts and cards, close").arg(rounds),
        "under 5 MB of growth from the first; threads and descriptors within 2 of the first once idle threads have "
        "ended, processes level",
        QString(
            "%1 MB private written (the chat's process %2 MB, of which its heap in use %3 MB; file pages %4 MB, PSS "
            "%5 MB; from the tenth: %6 MB, the chat's process %7 MB); threads %8, descriptors %9, processes %10")
                .arg(growth, 0, 'f', 1)
                .arg(grown("ownPrivate"), 0, 'f', 1)
                .arg(grown("heapInUse"), 0, 'f', 1)
                .arg(grown("privateClean"), 0, 'f', 1)
                .arg(grown("pss"), 0, 'f', 1)
                .arg(grown("private", tenth), 0, 'f', 1)
                .arg(grown("ownPrivate", tenth), 0, 'f', 1)
                .arg(pair("threads"), pair("descriptors"), pair("processes")) +
            (unpainted > 0 ? QString("; %1 rounds never painted their last row").arg(unpainted) : QString()),
        !earlySettled.isEmpty() && !lateSettled.isEmpty() && growth < 5 && level("threads", 2) &&
            level("descriptors", 2) && level("processes", 0) && unpainted == 0,
        figures};
}

using LineMaker = Line (*)(Runner &);

// The order here is the order of measuring and of the table. When lines share runs, the first of
// them pays for the children and the later ones take them from the Runner. The names are what the
// option to measure only some lines is compared with, so each should equal the name that its maker
// puts into the Line.
const QList<std::pair<QString, LineMaker>> &lines()
{
    static const QList<std::pair<QString, LineMaker>> all{
        {"open", openLine},
        {"start", startLine},
        {"restore-texts", restoreTextsLine},
        {"restore-mixed", restoreMixedLine},
        {"restore-pages", restorePagesLine},
        {"restore-unslid", restoreUnslidLine},
        {"growth-restore", growthRestoreLine},
        {"append", appendLine},
        {"growth-append", growthAppendLine},
        {"append-poll", appendPollLine},
        {"scroll", scrollLine},
        {"read-back", readBackLine},
        {"forms", formsLine},
        {"memory", memoryLine},
        {"growth-memory", growthMemoryLine},
        {"rest", restLine},
        {"rounds", roundsLine},
    };
    return all;
}

}  // namespace

QStringList lineNames()
{
    // Taken from the same list that runBench() walks, so that a new entry there is known here at
    // once.
    QStringList names;
    for (const auto &[name, make] : lines())
        names << name;
    return names;
}

int runBench(const BenchOptions &options)
{
    // Lives for the whole table, since its store of runs is what lets the lines share
    // measurements. Its temporary folder is deleted when it goes.
    Runner runner(options.quick);
    QList<Line> table;
    QJsonObject results;
    for (const auto &[name, make] : lines()) {
        // An empty selection means every line. A name that matches none is passed over without a
        // message, so a selection of only such names gives an empty table.
        if (!options.only.isEmpty() && !options.only.contains(name))
            continue;
        // Progress goes to standard error, so that standard output carries the table alone.
        std::fprintf(stderr, "kivra-bench: measuring %s\n", qPrintable(name));
        const Line line = make(runner);
        table << line;
        results.insert(name, toJson(line));
    }
    // Printed before the file is opened, so that the results of a long bench are not lost if the
    // file cannot be written.
    print(stdout, table);
    const QString output = options.output.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath("../bench.json")
                               : options.output;
    QFile file(output);
    const QJsonObject document{{"quick", options.quick}, {"lines", results}};
    // The exit code tells only whether the figures could be written. A missed target shows in the
    // table and the file but still gives 0.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(document).toJson()) < 0) {
        std::fprintf(stderr, "kivra-bench: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::fprintf(stderr, "kivra-bench: the figures are in %s\n", qPrintable(QDir::cleanPath(output)));
    return 0;
}

}  // namespace kivra::bench
