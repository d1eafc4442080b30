// The smallest host: a window of its own, the chat slid over it for a moment, then closed again.
// Usage: minimal [FLOW-ADDRESS]. Without the address of a chat service the chat opens and finds nobody to talk to.
#include <kivra/kivra_chat_bot.h>

#include <QApplication>
#include <QLabel>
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
    chat.activeSDK();

    int status = 1;
    QTimer::singleShot(2000, [&] {
        const bool shown = !window.findChildren<QWidget *>().isEmpty();  // The chat lies over the window.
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
