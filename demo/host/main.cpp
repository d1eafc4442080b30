// The demo host: a small bank app that embeds the chat through the public API alone.
#include "customer_script.h"
#include "home_screen.h"
#include "host_events.h"
#include "options.h"

#include "bank/developer_shelf.h"
#include "bank/speech_service.h"
#include "bank/stand_in_bank.h"

#include <kivra/kivra_chat_bot.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScreen>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

/// Longer than the chat takes to slide in over the home screen.
constexpr std::chrono::milliseconds chatSlideIn{600};

/// The phone-sized window, of the width asked for, lower where a real display has no room for it.
QSize windowSize(std::optional<int> width)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const bool fits =
        !screen || QGuiApplication::platformName() == "offscreen" || screen->availableGeometry().height() >= 812 + 40;
    return {width.value_or(375), fits ? 812 : 667};
}

bool trustRoot(const QString &file)
{
    QFile pem(file);
    if (!pem.open(QIODevice::ReadOnly))
        return false;
    const QList<QSslCertificate> roots = QSslCertificate::fromData(pem.readAll(), QSsl::Pem);
    if (roots.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(roots);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

/// The host's bundle: the sample replies beside the program, with "{bank}" standing for the stand-in bank's address
/// where there is one, and the certificate to pin.
bool fillBundle(const QString &bundle, const kivra::bank::StandInBank *bank)
{
    const QDir samples(QCoreApplication::applicationDirPath() + "/replies");
    for (const QString &name : samples.entryList({"mock_*.json"}, QDir::Files)) {
        QFile source(samples.filePath(name));
        QFile copy(bundle + "/" + name);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
            return false;
        QByteArray contents = source.readAll();
        if (bank)
            contents.replace("{bank}", bank->url("").toString(QUrl::StripTrailingSlash).toUtf8());
        if (copy.write(contents) != contents.size())
            return false;
    }
    return !bank || bank->root().writeDer(bundle, "kivra");
}

/// One line of what the demo is doing, for the person who started it.
void tell(const QString &text)
{
    std::fprintf(stderr, "kivra-demo: %s\n", qPrintable(text));
}

void saveScreenshot(QWidget &window, const QString &file)
{
    if (file.isEmpty())
        return;
    if (!window.grab().save(file, "PNG"))
        tell("could not write the screenshot " + file);
    else
        tell("the screenshot is in " + QFileInfo(file).absoluteFilePath());
}

QtMessageHandler qtHandler = nullptr;

/// The offscreen platform says this of every window that it shows; it means nothing here.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != "This plugin does not support propagateSizeHints()")
        qtHandler(type, context, message);
}

/// Without a runtime folder of the session's, Qt warns and picks one in /tmp; the demo makes its own, owner-only.
void ensureRuntimeFolder(QTemporaryDir &folder)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !folder.isValid())
        return;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
}

/// Written to by the handler of a signal that asks the demo to end, read on the GUI thread.
int stopPipe[2] = {-1, -1};

void askToStop(int)
{
    // A second signal ends the demo at once, as a person who asks again expects.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    const char byte = 's';
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

/// SIGTERM and SIGINT end the demo as its own quitting does: the chat closes, which puts what it holds on disk, and
/// then the application quits. Without this the system ends the process at once, and a message that was shown but
/// not yet saved is gone with the stand-in bank, which would have offered it again.
void quitOnStopSignals(const std::function<void()> &quit)
{
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, quit] {
        char byte = 0;
        while (::read(stopPipe[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false);
        quit();
    });
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const demo::ParsedOptions parsed = demo::parseOptions(arguments);
    if (parsed.helpAsked) {
        std::fputs(qPrintable(demo::usage()), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "kivra-demo: %s\n", qPrintable(parsed.error));
        return 2;
    }
    demo::Options options = *parsed.options;
    QTemporaryDir runtimeFolder;
    ensureRuntimeFolder(runtimeFolder);
    qtHandler = qInstallMessageHandler(dropPlatformNoise);
    // The library keeps quiet unless asked: the request log and its tracing are for whoever debugs a bank's service.
    if (options.verbose)
        QLoggingCategory::setFilterRules("kivra*=true");

    // The web engine will not start as root with its sandbox on; only this demo turns it off, and only then.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);
    QApplication::setApplicationName("kivra-demo");
    QApplication::setOrganizationName("Kivra");

    if (!options.trustCa.isEmpty() && !trustRoot(options.trustCa)) {
        std::fprintf(stderr, "kivra-demo: --trust-ca FILE: \"%s\" holds no PEM certificate\n",
                     qPrintable(options.trustCa));
        return 2;
    }

    // Without a service of its own choosing, the demo brings the stand-in bank, whose root it trusts and pins.
    std::unique_ptr<kivra::bank::StandInBank> bank;
    std::unique_ptr<kivra::bank::SpeechService> speech;
    std::unique_ptr<kivra::bank::DeveloperShelf> shelf;
    QString flowApiUrl = options.flowApiUrl;
    QString voiceApiUrl = options.voiceApiUrl;
    QString sslCertPath = options.sslCertPath;
    if (flowApiUrl.isEmpty()) {
        // The chat keeps the conversation across starts and takes a message whose id it holds for one offered again:
        // the ids of this start are new to it, as they are to the bank.
        bank = std::make_unique<kivra::bank::StandInBank>(kivra::bank::Bank::Options{
            .replies = kivra::bank::SampleReplies::fromFolder(QCoreApplication::applicationDirPath() + "/replies"),
            .msgIdPrefix = QString("M%1-").arg(QDateTime::currentMSecsSinceEpoch(), 0, 36)});
        flowApiUrl = bank->flowApiUrl().toString();
        sslCertPath = sslCertPath.isEmpty() ? "kivra" : sslCertPath;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromData(bank->root().pem(), QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    if (bank)
        shelf =
            std::make_unique<kivra::bank::DeveloperShelf>(*bank, QCoreApplication::applicationDirPath() + "/replies");
    if (voiceApiUrl.isEmpty() && bank) {
        speech = std::make_unique<kivra::bank::SpeechService>(bank->leaf());
        voiceApiUrl = speech->url().toString();
    }
    QTemporaryDir temporaryBundle;
    const QString bundle = options.certDir.isEmpty() ? temporaryBundle.path() : options.certDir;
    if (options.certDir.isEmpty() && !fillBundle(bundle, bank.get())) {
        std::fprintf(stderr, "kivra-demo: cannot prepare the bundle folder %s\n", qPrintable(bundle));
        return 1;
    }

    kivra::Deployment deployment;
    deployment.bundleDirectory = bundle;
    deployment.sessionIdSuffix = options.sessionSuffix;
    deployment.ownBankCode = options.ownBankCode.isEmpty() ? kivra::bank::Ledger::ownBankCode : options.ownBankCode;
    deployment.developmentDomainWord = "dev";
    deployment.developmentDownloadHost = "dev.bank.example";
    deployment.productionDownloadHost = "www.bank.example";
    deployment.speechKey = "kivra-demo";
    if (shelf)
        deployment.developerListAddress = shelf->listAddress().toString();
    kivra::KivraChatBot::setDeployment(deployment);
    kivra::KivraChatBot::setStandIns(options.microphoneFile, options.location);

    const auto events = std::make_shared<demo::HostEvents>(options.verifyAnswer);
    kivra::KivraChatBot::setAnalytics(events);
    kivra::KivraChatBot &chat = kivra::KivraChatBot::shared();
    chat.delegate = events;
    chat.flowApiUrl = flowApiUrl;
    chat.voiceApiUrl = voiceApiUrl;
    chat.sslCertPath = sslCertPath;
    chat.loginToken = qEnvironmentVariable("KIVRA_LOGIN_TOKEN");
    chat.accountNameList = "王小明";
    chat.customerData = options.customerData;
    chat.clearFlag = options.clearFlag;
    chat.isFirstUse = options.firstUse;

    QWidget window;
    window.resize(windowSize(options.width));
    auto *home = new demo::HomeScreen;
    // The account at the top is the stand-in bank's own, as the chat shows it; with a service of another's choosing,
    // as the stand-in bank opens it.
    home->setAccount([&bank] {
        const kivra::bank::Ledger ledger = bank ? bank->bank().ledger() : kivra::bank::Ledger();
        const kivra::bank::Account &savings = ledger.savings();
        return demo::ShownAccount{savings.name, savings.number,
                                  "NT$ " + kivra::bank::Ledger::written(savings.balances.value("TWD"), "TWD")};
    });
    window.setWindowTitle(home->windowTitle());
    (new QVBoxLayout(&window))->addWidget(home);
    window.layout()->setContentsMargins({});
    QObject::connect(home, &demo::HomeScreen::chatRequested, home, [&chat] {
        tell("the chat opens");
        chat.activeSDK();
    });
    window.show();
    if (bank)
        tell("the stand-in bank answers at " + flowApiUrl + "; what the app hears follows as host: lines");

    if (!options.open && QGuiApplication::platformName() == "offscreen") {
        // Nobody can press the button of a window that is not on a screen: the home screen alone would show nothing.
        tell("off screen the chat opens at once, as with --open");
        options.open = true;
    }
    if (QGuiApplication::platformName() == "offscreen")
        tell(options.quitAfter ? QString("it quits %1 s after the chat opens").arg(*options.quitAfter)
                               : QString("it runs until it is stopped (Ctrl-C), and then saves its screenshot"));
    const auto closeAndQuit = [&chat] {
        chat.closeSDK([](const QString &result) {
            demo::report({{"event", "closed"}, {"result", result}});
            QApplication::quit();
        });
    };
    // Asked to stop, the demo still leaves the picture that it was asked for: of what was on screen then.
    bool isQuitting = false;
    const auto saveAndQuit = [&] {
        if (std::exchange(isQuitting, true))
            return;
        saveScreenshot(window, options.screenshot);
        closeAndQuit();
    };
    quitOnStopSignals(saveAndQuit);
    // The time to quit counts from the chat's opening when it opens at once, and lets it slide in whole first: a
    // picture taken sooner would show the home screen behind it.
    const auto quitLater = [&](std::chrono::milliseconds least) {
        if (options.quitAfter)
            QTimer::singleShot(std::max(least, std::chrono::milliseconds(qRound64(*options.quitAfter * 1000))), &window,
                               saveAndQuit);
    };
    if (options.open) {
        QTimer::singleShot(0, &window, [&] {
            tell("the chat opens");
            chat.activeSDK();
            quitLater(chatSlideIn);
        });
    } else {
        quitLater(std::chrono::milliseconds::zero());
    }
    demo::CustomerScript customer(&window, options.say);
    if (!options.say.isEmpty())
        customer.start();
    return QApplication::exec();
}
