// The benchmark: measures the chat in a real, shown and painted window of a release build, prints a table of the
// figures beside their targets, and writes them to bench.json in the build folder.
//
//     kivra-bench [--quick] [--only NAME,...]      the whole table, or some of its lines
//
// Each measurement runs in a child process of its own (kivra-bench --child NAME ...), against one stand-in bank that
// this process runs.
#include "bench/harness.h"
#include "bench/lines.h"
#include "bench/measures.h"

#include "conversation/chat_session.h"
#include "ui/chat/transcript_controller.h"
#include "ui/chat/view_controller.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

using namespace kivra::bench;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long long nanoseconds(std::optional<Clock::time_point> time)
{
    return time ? std::chrono::duration_cast<std::chrono::nanoseconds>(time->time_since_epoch()).count() : -1LL;
}

enum class StartWith { nothing, text, bubble };

/// The two sides of the start-up ratio: the same program, the same libraries, an empty window or the chat with one
/// bubble, restored for a customer whose files were written before the process began; and for comparison, a window
/// with one line of Chinese text, whose first frame loads a font as the chat's does. Answers on standard output when
/// the frame was done.
int runStart(int argc, char **argv, StartWith with, const QString &bankUrl, const QString &rootFile,
             const QString &customer)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BenchApplication application(argc, argv);
    std::optional<Clock::time_point> painted;
    if (with == StartWith::bubble) {
        // The process ends at the bubble's frame, before any request of the chat is answered.
        Host host({.bankUrl = bankUrl,
                   .rootPem = readFile(rootFile),
                   .showsText = false,
                   .trustsBank = false,
                   .returningCustomer = customer});
        host.open();
        // The frame in which the whole bubble is on screen: the chat slides in from below, and its first frames show
        // only the top of it. A frame that only moves what was painted before paints nothing inside it.
        const kivra::RowId first = host.chat()->transcript().messageCollectionView()->rows().value(0);
        std::optional<Clock::time_point> firstPainted;
        painted = waitForPaint([&](QWidget *widget) {
            const QWidget *cell = host.chat()->transcript().messageCollectionView()->cellOf(first);
            if (!firstPainted && isWithin(widget, cell))
                firstPainted = Clock::now();
            return firstPainted && isWhollyShown(cell);
        });
        // When the whole bubble was on screen, and when the first part of it was.
        std::printf("%lld %lld\n", nanoseconds(painted), nanoseconds(firstPainted));
        std::fflush(stdout);
        std::_Exit(0);  // What comes after the frame is not measured.
    }
    QWidget window;
    window.resize(375, 812);
    if (with == StartWith::text)
        (new QLabel(QStringLiteral("您好，我是智能助理，很高興為您服務。"), &window))->move(24, 120);
    window.show();
    painted = waitForPaint([&](QWidget *widget) { return isWithin(widget, &window); });
    std::printf("%lld\n", nanoseconds(painted));
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int index = 1; index < argc; ++index)
            list << QString::fromLocal8Bit(argv[index]);
        return list;
    }();
    const qsizetype child = arguments.indexOf("--child");
    if (child >= 0) {
        // --child NAME BANK-URL ROOT-FILE ARGUMENTS...
        const QString name = arguments.value(child + 1);
        const QString bankUrl = arguments.value(child + 2);
        const QString rootFile = arguments.value(child + 3);
        const QString customer = arguments.value(child + 4);
        if (name == "start-empty")
            return runStart(argc, argv, StartWith::nothing, bankUrl, rootFile, customer);
        if (name == "start-text")
            return runStart(argc, argv, StartWith::text, bankUrl, rootFile, customer);
        if (name == "start-bubble")
            return runStart(argc, argv, StartWith::bubble, bankUrl, rootFile, customer);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        BenchApplication application(argc, argv);
        const QJsonObject result = runChild(name, arguments.mid(child + 4), bankUrl, readFile(rootFile));
        std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        std::_Exit(0);  // Leaving the web engine's processes to end with it is not measured.
    }

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the chat and prints its figures beside their targets.");
    parser.addHelpOption();
    parser.addOption({"quick", "Fewer repeats: for trying the bench, not for its figures."});
    parser.addOption({"only", "Only these lines of the table, comma-separated: " + lineNames().join(", "), "names"});
    parser.addOption({"output", "Where the figures go as JSON.", "file"});
    parser.process(application);
    return runBench({.quick = parser.isSet("quick"),
                     .only = parser.value("only").split(',', Qt::SkipEmptyParts),
                     .output = parser.value("output")});
}
