// A chat that only receives: it polls the bank that its arguments name and keeps what arrives in the history of the
// store in its folder, as fast as the bank answers, until it is killed. The history test kills it at random moments.
//
//     kivra-test-receiver <folder> <flow address>
//
// The folder holds "root.pem", the bank's certificate authority, and "kivra.cer", the pin; the store lies in
// "store" below it.

#include "conversation/chat_history.h"
#include "conversation/transfer_channel.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslConfiguration>

#include <iostream>

using namespace kivra;

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: kivra-test-receiver <folder> <flow address>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile root(folder + "/root.pem");
    if (!root.open(QIODevice::ReadOnly))
        return 2;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(QSslCertificate(root.readAll()));
    QSslConfiguration::setDefaultConfiguration(tls);

    const auto scheduler = std::make_shared<test::VirtualScheduler>();
    platform() = {.scheduler = scheduler,
                  .settings = std::make_shared<SettingsStore>(folder + "/store"),
                  .credentials = std::make_shared<CredentialStore>()};
    deployment().bundleDirectory = folder;
    storeSettings({.flowApiUrl = QString::fromLocal8Bit(argv[2]),
                   .sslCertPath = "kivra",
                   .loginToken = "token-1",
                   .clearFlag = "NO"});
    // The credential store lasts only as long as the process: the owner of the saved history is told again.
    platform().credentials->setValue(loginTokenKey, ownerDigest("token-1"));

    ChatSession session;
    session.start();
    ChatHistory history;
    history.checkHadHistory();
    TransferChannel channel(session, history);
    channel.beginRetryTimer();
    const auto settle = [] { QCoreApplication::processEvents(); };
    for (;;) {
        scheduler->advance(TransferChannel::pollInterval, settle);
        while (channel.isPollInFlight())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
