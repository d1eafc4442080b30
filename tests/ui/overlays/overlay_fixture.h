#pragma once

#include "support/bank_fixture.h"
#include "support/window.h"
#include "ui/kit/button.h"
#include "ui/kit/navigation_controller.h"
#include "ui/overlays/overlay_presenter.h"

namespace kivra::test {

/// What the chat screen heard from its overlays.
struct SentMessage {
    QString text;
    QString type;
    SendMsgParamType parameter;

    /// The record as it travels.
    QJsonObject record() const { return parameter.parameter.toObject(); }
};

/// A chat screen in a host window with its overlay presenter, whose requests are written down.
template <class World>
class OverlayScreenIn : public World {
public:
    OverlayScreenIn()
    {
        controller->present(window.get());
        this->advance(1s);
        QObject::connect(presenter, &OverlayPresenter::sendRequested, chat,
                         [this](const QString &text, const QString &type, const SendMsgParamType &parameter) {
                             sent << SentMessage{text, type, parameter};
                         });
        const auto note = [this](const char *what) { return [this, what] { heard << what; }; };
        QObject::connect(presenter, &OverlayPresenter::inputBarHideRequested, chat, note("hide bar"));
        QObject::connect(presenter, &OverlayPresenter::inputBarRestoreRequested, chat, note("restore bar"));
        QObject::connect(presenter, &OverlayPresenter::pollingStopRequested, chat, note("stop poll"));
        QObject::connect(presenter, &OverlayPresenter::pollingResumeRequested, chat, note("resume poll"));
        QObject::connect(presenter, &OverlayPresenter::inputBarDimRequested, chat,
                         [this](bool dimmed) { heard << (dimmed ? "dim bar" : "undim bar"); });
        QObject::connect(presenter, &OverlayPresenter::envelopeChosen, chat,
                         [this](const TransferGetMsg::Content &envelope) { played << envelope; });
    }

    QWidget *screen() const { return controller->screenView(); }

    /// A button of the chat beneath the overlays, which counts its clicks.
    Button *buttonBeneath(const QString &name)
    {
        auto *button = new Button(name, chat);
        button->setAccessibleName(name);
        button->setGeometry(chat->rect());
        button->addTouchUpInside([this, name] { heard << "clicked " + name; });
        button->show();
        button->lower();
        return button;
    }

    std::unique_ptr<QWidget> window = makeWindow();
    Page *chat = new Page;
    NavigationController *controller = new NavigationController(chat);
    OverlayPresenter *presenter = new OverlayPresenter(*chat);
    QList<SentMessage> sent;
    QStringList heard;
    QList<TransferGetMsg::Content> played;
};

using OverlayScreen = OverlayScreenIn<Fixture>;

/// A bot item, from JSON as the service writes it.
inline DorvelContent item(const QByteArray &json)
{
    return kivra::json::decodeBytes<DorvelContent>(json);
}

}  // namespace kivra::test
