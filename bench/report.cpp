#include "bench/report.h"

#include "bank/stand_in_bank.h"
#include "bench/corpus.h"
#include "bench/harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace kivra::bench {

namespace {

/// The median of the runs that measured something: a failed run is -1 in the figures, and counted in the line.
double measured(std::vector<double> values)
{
    std::erase_if(values, [](double value) { return value < 0; });
    return median(values);
}

/// One line of the table.
struct Line {
    QString name;
    QString measure;
    QString target;
    QString result;
    bool reached = false;
    QJsonObject figures;
};

std::vector<double> numbers(const QJsonArray &array)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue value : array)
        values.push_back(value.toDouble());
    return values;
}

QString ms(double value)
{
    return value < 0 ? QStringLiteral("failed") : QString::number(value, 'f', value < 10 ? 2 : 1) + " ms";
}

class Runner {
public:
    explicit Runner(bool quick) : m_quick(quick)
    {
        m_root = m_folder.filePath("root.pem");
        QFile root(m_root);
        if (!root.open(QIODevice::WriteOnly) || root.write(m_bank.root().pem()) < 0)
            qFatal("Cannot write the bank's root");
        m_html = m_folder.filePath("measured_html.json");
        m_log.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath("../bench.log"));
        m_log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    int repeats(int quick, int full) const { return m_quick ? quick : full; }
    const QString &htmlFile() const { return m_html; }

    /// The last line of a child's standard output: its figures.
    QByteArray run(const QString &name, const QStringList &arguments = {}, int timeoutSeconds = 600)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments(QStringList{"--child", name, m_bank.flowApiUrl().toString(), m_root} + arguments);
        m_started = Clock::now();
        process.start();
        if (!process.waitForFinished(timeoutSeconds * 1000)) {
            process.kill();
            process.waitForFinished();
        }
        drain();
        const QByteArray errors = process.readAllStandardError();
        m_log.write("== " + name.toUtf8() + ' ' + arguments.join(' ').toUtf8() + '\n' + errors);
        m_log.flush();
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "kivra-bench: %s %s failed; see bench.log\n", qPrintable(name),
                         qPrintable(arguments.join(' ')));
            return {};
        }
        return lines.last();
    }

    QJsonObject runJson(const QString &name, const QStringList &arguments = {}, int timeoutSeconds = 600)
    {
        return QJsonDocument::fromJson(run(name, arguments, timeoutSeconds)).object();
    }

    /// Milliseconds from starting the child to the frame that it reports.
    double runStart(const QString &name, const QStringList &arguments = {})
    {
        const QByteArray answer = run(name, arguments, 120);
        const long long done = answer.toLongLong();
        if (done <= 0)
            return -1;
        return Milliseconds(Clock::time_point(std::chrono::nanoseconds(done)) - m_started).count();
    }

    /// A folder of its own for each child: a customer whose history holds one greeting.
    QString returningCustomer()
    {
        QString folder = m_folder.filePath(QString("returning-%1").arg(++m_customers));
        prepareReturningCustomer(folder, m_bank,
                                 {textEnvelope(QStringLiteral("您好，我是智能助理，很高興為您服務。"))});
        return folder;
    }

private:
    /// Takes what the last child left unread, such as its greeting, so that the next one gets only its own.
    void drain()
    {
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
        environment.insert("QT_QPA_PLATFORM", environment.value("KIVRA_BENCH_PLATFORM", "offscreen"));
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(variable, m_folder.path());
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
    Clock::time_point m_started;
    int m_customers = 0;
};

Line openLine(Runner &runner)
{
    std::vector<double> first, again, plain;
    for (int repeat = 0; repeat < runner.repeats(2, 7); ++repeat) {
        const QJsonObject figures = runner.runJson("open");
        first.push_back(figures.value("first").toDouble(-1));
        again.push_back(figures.value("again").toDouble(-1));
        plain.push_back(runner.runJson("open-plain").value("first").toDouble(-1));
    }
    const double value = measured(first);
    return {"open",
            "`activeSDK` to the first painted frame of the chat",
            "60 ms",
            QString("%1 ×%2 (opened again: %3; over a host that never drew text: %4)")
                .arg(ms(value))
                .arg(first.size())
                .arg(ms(measured(again)), ms(measured(plain))),
            value >= 0 && value <= 60,
            QJsonObject{{"first", toArray(first)}, {"again", toArray(again)}, {"plainHost", toArray(plain)}}};
}

Line startLine(Runner &runner)
{
    std::vector<double> empty, text, bubble;
    // A child takes a tenth of a second; many of them keep a noisy machine's moments out of the medians.
    for (int repeat = 0; repeat < runner.repeats(3, 21); ++repeat) {
        empty.push_back(runner.runStart("start-empty"));
        text.push_back(runner.runStart("start-text"));
        bubble.push_back(runner.runStart("start-bubble", {runner.returningCustomer()}));
    }
    const double ratio = measured(bubble) / measured(empty);
    return {"start",
            "process start to a painted text bubble",
            "1.5 × an empty Qt window linked to the same libraries",
            QString("%1 vs %2 = %3× ×%4 (a window with one line of Chinese text: %5 = %6×)")
                .arg(ms(measured(bubble)), ms(measured(empty)))
                .arg(ratio, 0, 'f', 2)
                .arg(empty.size())
                .arg(ms(measured(text)))
                .arg(measured(text) / measured(empty), 0, 'f', 2),
            ratio > 0 && ratio <= 1.5,
            QJsonObject{{"empty", toArray(empty)}, {"text", toArray(text)}, {"bubble", toArray(bubble)}}};
}

Line restoreTextsLine(Runner &runner)
{
    std::vector<double> thousand, tenThousand;
    for (int repeat = 0; repeat < runner.repeats(2, 5); ++repeat) {
        thousand.push_back(runner.runJson("restore", {"texts", "1000"}).value("ms").toDouble(-1));
        if (repeat < runner.repeats(1, 3))
            tenThousand.push_back(runner.runJson("restore", {"texts", "10000"}).value("ms").toDouble(-1));
    }
    const double one = measured(thousand), ten = measured(tenThousand), ratio = ten / one;
    return {"restore-texts",
            "restoring 1,000 texts, until the last is painted",
            "100 ms; 10,000 at most 12 × that",
            QString("%1 ×%2; 10,000: %3 ×%4 = %5×")
                .arg(ms(one))
                .arg(thousand.size())
                .arg(ms(ten))
                .arg(tenThousand.size())
                .arg(ratio, 0, 'f', 1),
            one >= 0 && ten >= 0 && one <= 100 && ratio <= 12,
            QJsonObject{{"1000", toArray(thousand)}, {"10000", toArray(tenThousand)}}};
}

void prepareHtml(Runner &runner)
{
    if (!QFile::exists(runner.htmlFile()))
        runner.run("prepare-html", {runner.htmlFile()});
}

Line restoreMixedLine(Runner &runner)
{
    prepareHtml(runner);
    std::vector<double> values;
    const int repeats = runner.repeats(2, 5);
    values.reserve(static_cast<std::size_t>(repeats));
    for (int repeat = 0; repeat < repeats; ++repeat)
        values.push_back(runner.runJson("restore", {"mixed", "1000", runner.htmlFile()}).value("ms").toDouble(-1));
    const double value = measured(values);
    return {"restore-mixed",
            "restoring 1,000 mixed, web engine start included",
            "400 ms",
            ms(value) + QString(" ×%1").arg(values.size()),
            value >= 0 && value <= 400,
            QJsonObject{{"1000", toArray(values)}}};
}

Line appendLine(Runner &runner)
{
    const QJsonObject figures = runner.runJson("append");
    const double many = measured(numbers(figures.value("shown1000").toArray()));
    const double few = measured(numbers(figures.value("shown10").toArray()));
    const std::vector<double> saves = numbers(figures.value("save1000").toArray());
    const double save = measured(saves);
    const double ratio = many / few;
    const auto repeats = figures.value("shown1000").toArray().size();
    return {"append",
            "one more message, decoded and painted, with 1,000 present",
            "5 ms, and 1.5 × the cost with 10 present; the save reported beside it, within 16 ms",
            QString("%1 vs %2 with 10 = %3×; save %4 (max %5) ×%6")
                .arg(ms(many), ms(few))
                .arg(ratio, 0, 'f', 2)
                .arg(ms(save), ms(saves.empty() ? -1 : *std::ranges::max_element(saves)))
                .arg(repeats),
            many >= 0 && many <= 5 && ratio <= 1.5 && save <= 16,
            figures};
}

Line scrollLine(Runner &runner)
{
    prepareHtml(runner);
    std::vector<double> p99, strip, stripWorst, cpu;
    QJsonArray runs;
    for (int repeat = 0; repeat < runner.repeats(1, 3); ++repeat) {
        const QJsonObject figures = runner.runJson("scroll", {runner.htmlFile()});
        p99.push_back(figures.value("p99").toDouble(-1));
        strip.push_back(figures.value("stripP99").toDouble(-1));
        stripWorst.push_back(figures.value("stripMax").toDouble(-1));
        cpu.push_back(figures.value("cpuP99").toDouble(-1));
        runs.append(figures);
    }
    const double value = measured(p99), stripValue = measured(strip);
    // A frame dropped at 60 frames a second is one that takes longer than a refresh.
    const double worst = stripWorst.empty() ? -1 : *std::ranges::max_element(stripWorst);
    const qint64 frames = runs.isEmpty() ? 0 : runs.first().toObject().value("frames").toInteger();
    const qint64 stripFrames = runs.isEmpty() ? 0 : runs.first().toObject().value("stripFrames").toInteger();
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

Line formsLine(Runner &runner)
{
    const QJsonObject figures = runner.runJson("forms");
    double worstSheet = -1, worstPage = -1;
    QString slowestSheet, slowestPage;
    bool failed = figures.isEmpty();
    qsizetype repeats = 0;
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        std::vector<double> sheets, pages;
        for (const QJsonValue run : it.value().toArray()) {
            sheets.push_back(run.toObject().value("sheet").toDouble(-1));
            if (run.toObject().contains("page"))
                pages.push_back(run.toObject().value("page").toDouble(-1));
        }
        repeats = std::ssize(sheets);
        const double sheet = measured(sheets);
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

Line memoryLine(Runner &runner)
{
    prepareHtml(runner);
    std::vector<double> texts, mixed;
    for (int repeat = 0; repeat < runner.repeats(1, 3); ++repeat) {
        texts.push_back(runner.runJson("memory", {"texts"}).value("pss").toDouble(-1));
        mixed.push_back(runner.runJson("memory", {"mixed", runner.htmlFile()}).value("pss").toDouble(-1));
    }
    const double text = measured(texts), mix = measured(mixed);
    return {"memory",
            "memory (PSS, all processes) with 1,000 texts / 1,000 mixed after scrolling through",
            "130 MB / 290 MB",
            QString("%1 MB / %2 MB ×%3").arg(text, 0, 'f', 1).arg(mix, 0, 'f', 1).arg(texts.size()),
            text > 0 && mix > 0 && text <= 130 && mix <= 290,
            QJsonObject{{"texts", toArray(texts)}, {"mixed", toArray(mixed)}}};
}

Line restLine(Runner &runner)
{
    prepareHtml(runner);
    const QJsonObject figures = runner.runJson("rest", {runner.htmlFile()});
    const std::vector<double> shares = numbers(figures.value("percent").toArray());
    const double value = measured(shares);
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
    const QJsonObject figures = runner.runJson("rounds", {QString::number(rounds)}, 1800);
    const QJsonObject early = figures.value("after10").toObject(), late = figures.value("atEnd").toObject();
    const double growth = late.value("private").toDouble() - early.value("private").toDouble();
    const double cleanGrowth = late.value("privateClean").toDouble() - early.value("privateClean").toDouble();
    const double pssGrowth = late.value("pss").toDouble() - early.value("pss").toDouble();
    const int unpainted = figures.value("unpainted").toInt(-1);
    const auto level = [&](const char *key, int slack) {
        return late.value(key).toInt() <= early.value(key).toInt() + slack;
    };
    const auto pair = [&](const char *key) {
        return QString("%1→%2").arg(early.value(key).toInt()).arg(late.value(key).toInt());
    };
    return {"rounds",
            QString("%1 rounds of open, texts and cards, close").arg(rounds),
            "under 5 MB of growth after the tenth; threads, descriptors and processes level",
            QString("%1 MB private written (file pages %2 MB, PSS %3 MB); threads %4, descriptors %5, processes %6")
                    .arg(growth, 0, 'f', 1)
                    .arg(cleanGrowth, 0, 'f', 1)
                    .arg(pssGrowth, 0, 'f', 1)
                    .arg(pair("threads"), pair("descriptors"), pair("processes")) +
                (unpainted > 0 ? QString("; %1 rounds never painted their last row").arg(unpainted) : QString()),
            !early.isEmpty() && !late.isEmpty() && growth < 5 && level("threads", 2) && level("descriptors", 2) &&
                level("processes", 0) && unpainted == 0,
            figures};
}

using LineMaker = Line (*)(Runner &);

const QList<std::pair<QString, LineMaker>> &lines()
{
    static const QList<std::pair<QString, LineMaker>> all{
        {"open", openLine},
        {"start", startLine},
        {"restore-texts", restoreTextsLine},
        {"restore-mixed", restoreMixedLine},
        {"append", appendLine},
        {"scroll", scrollLine},
        {"forms", formsLine},
        {"memory", memoryLine},
        {"rest", restLine},
        {"rounds", roundsLine},
    };
    return all;
}

void print(const QList<Line> &table)
{
    std::printf("| measure | must reach | measured | |\n|---|---|---|---|\n");
    for (const Line &line : table)
        std::printf("| %s | %s | %s | %s |\n", qPrintable(line.measure), qPrintable(line.target),
                    qPrintable(line.result), line.reached ? "pass" : "miss");
    std::fflush(stdout);
}

}  // namespace

QStringList lineNames()
{
    QStringList names;
    for (const auto &[name, make] : lines())
        names << name;
    return names;
}

int runBench(const BenchOptions &options)
{
    Runner runner(options.quick);
    QList<Line> table;
    QJsonObject results;
    for (const auto &[name, make] : lines()) {
        if (!options.only.isEmpty() && !options.only.contains(name))
            continue;
        std::fprintf(stderr, "kivra-bench: measuring %s\n", qPrintable(name));
        const Line line = make(runner);
        table << line;
        results.insert(name, QJsonObject{{"measure", line.measure},
                                         {"target", line.target},
                                         {"result", line.result},
                                         {"reached", line.reached},
                                         {"figures", line.figures}});
    }
    print(table);
    const QString output = options.output.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath("../bench.json")
                               : options.output;
    QFile file(output);
    const QJsonObject document{{"quick", options.quick}, {"lines", results}};
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(document).toJson()) < 0) {
        std::fprintf(stderr, "kivra-bench: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::fprintf(stderr, "kivra-bench: the figures are in %s\n", qPrintable(QDir::cleanPath(output)));
    return 0;
}

}  // namespace kivra::bench
