// Serves the stand-in bank until it is stopped. It prints its addresses, and with --cert-dir writes the certificate to
// pin (kivra.cer) and the root to trust (kivra-root.pem) into that folder.

#include "bank/stand_in_bank.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// Written by the signal handler and polled by the timer in main(). This type is one that the
// language lets a handler write to.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    // Qt's calls are not made for use inside a signal handler, so it only raises the flag and
    // leaves quitting to the event loop.
    stopRequested = 1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, not only a file that will not open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kivra-bank");

    QCommandLineParser parser;
    parser.setApplicationDescription("The stand-in bank: Kivra's chat services on HTTPS at 127.0.0.1.");
    parser.addHelpOption();
    const QCommandLineOption certDir("cert-dir", "Write kivra.cer and kivra-root.pem into this folder.", "DIR");
    const QCommandLineOption replies("replies", "Read the bot's sample replies from this folder.", "DIR");
    const QCommandLineOption quiet("no-bot", "Answer no message; replies come only from scripts.");
    parser.addOptions({certDir, replies, quiet});
    parser.process(app);

    kivra::bank::Bank::Options options;
    if (parser.isSet(replies))
        options.replies = kivra::bank::SampleReplies::fromFolder(parser.value(replies));
    options.bot = !parser.isSet(quiet);
    kivra::bank::StandInBank bank(std::move(options));

    if (parser.isSet(certDir)) {
        const QDir folder(parser.value(certDir));
        // The chain stops at the first failure, so the folder exists before a file goes into it.
        if (!QDir().mkpath(folder.path()) || !bank.root().writeDer(folder.path(), "kivra") ||
            !writeFile(folder.filePath("kivra-root.pem"), bank.root().pem())) {
            std::fprintf(stderr, "kivra-bank: cannot write the certificates into %s\n", qPrintable(folder.path()));
            return 2;
        }
    }
    // Comes after the certificates, so whoever reads these lines finds the files already written.
    std::printf("flow-api-url %s\nweb-api-url %s\napp-channel-path %s\n", qPrintable(bank.flowApiUrl().toString()),
                qPrintable(bank.webApiUrl().toString()), qPrintable(bank->appChannelPath()));
    // Output to a pipe is held back in a buffer, and exec() does not return until the end; without
    // the flush a waiting parent process would see no address.
    std::fflush(stdout);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [] {
        if (stopRequested)
            QCoreApplication::quit();
    });
    // The flag is looked at every 100 ms, so a stop takes about a tenth of a second at most.
    watch.start(100);
    return QCoreApplication::exec();
}
