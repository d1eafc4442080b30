// The smallest host: a window of its own, the chat slid over it for a moment, then closed again.
// Usage: minimal [FLOW-ADDRESS [BUNDLE-DIR [PICTURE.png]]]
// Without the address of a chat service the chat opens and finds nobody to talk to. A bank's app ships the service's
// certificate in its bundle: with a bundle folder that holds it as kivra.cer, and the root that issued it as
// kivra-root.pem, the chat pins the one and this host trusts the other, and then it stays long enough for the bank's
// greeting, of which it leaves a picture if asked.
#include <kivra/kivra_chat_bot.h>

#include <QApplication>
#include <QLabel>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window("My bank");
    window.resize(375, 812);
    window.show();

    kivra::KivraChatBot &chat = kivra::KivraChatBot::shared();
    chat.flowApiUrl = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "https://127.0.0.1:1/flow/";
    const QString bundle = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString picture = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (!bundle.isEmpty()) {
        kivra::Deployment deployment;
        deployment.bundleDirectory = bundle;
        kivra::KivraChatBot::setDeployment(deployment);
        chat.sslCertPath = "kivra";
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromPath(bundle + "/kivra-root.pem"));
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    chat.activeSDK();

    int status = 1;
    QTimer::singleShot(bundle.isEmpty() ? 2000 : 8000, [&] {
        const bool shown = !window.findChildren<QWidget *>().isEmpty();  // The chat lies over the window.
        if (!picture.isEmpty() && !window.grab().save(picture))
            std::printf("The picture %s could not be written.\n", qPrintable(picture));
        chat.closeSDK([&, shown](const QString &result) {
            std::printf("The chat %s, and closing it answered %s.\n", shown ? "opened" : "did not open",
                        qPrintable(result));
            status = shown && result == "0000" ? 0 : 1;
            application.quit();
        });
    });
    application.exec();
    return status;
}
