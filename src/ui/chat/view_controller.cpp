#include "ui/chat/view_controller.h"

#include "settings/network_environment.h"
#include "settings/version.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"

namespace kivra {

namespace {

constexpr char assistantName[] = "智能助理奇芙";

}  // namespace

ViewController::ViewController(KivraChatBotVerifyDelegate &messageCore, QWidget *parent)
    : Page(parent), m_messageCore(messageCore)
{
    setAccessibleName(assistantName);
}

Page::NavigationItem ViewController::navigationItem()
{
    auto *title = new Label;
    title->setAttributedText(navigationTitle());
    title->setAlignment(Qt::AlignHCenter);

    auto *back = Button::withImage("arrow_black_left", "離開");
    back->addTouchUpInside([this] { backAction(); });
    back->setFixedSize(NavigationController::barHeight, NavigationController::barHeight);
    return {.titleView = title, .leftView = back};
}

void ViewController::backAction()
{
    if (NavigationController *controller = navigationController())
        controller->dismiss();
}

AttributedText navigationTitle()
{
    const QString suffix = isDev() ? sdkVersion() + " Dev" : QString();
    AttributedText title{{QString(assistantName) + ' ', fonts::h3(), palette::Text::primary}};
    if (!suffix.isEmpty())
        title.append({suffix, fonts::h3(), palette::Text::error});
    return title;
}

}  // namespace kivra
