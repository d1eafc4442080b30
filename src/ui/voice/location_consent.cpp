#include "ui/voice/location_consent.h"

#include "ui/kit/alert.h"
#include "ui/kit/windows.h"

namespace kivra {

Location::ConsentPrompt locationConsentPrompt(QWidget *over)
{
    return [host = QPointer<QWidget>(over)](const std::function<void(bool granted)> &answer) {
        if (!host) {
            answer(false);
            return;
        }
        // The dialog dims the whole screen that holds the chat, its header too, as every other overlay does.
        QWidget *screen = topViewController();
        if (!screen || !(screen == host->window() || screen->isAncestorOf(host)))
            screen = host->window();
        Alert::present(screen, "允許使用你的位置？", "奇芙會讀取一次你目前的位置，為你找出附近的服務據點。",
                       {{"不允許", [answer] { answer(false); }, true}, {"允許", [answer] { answer(true); }}});
    };
}

}  // namespace kivra
