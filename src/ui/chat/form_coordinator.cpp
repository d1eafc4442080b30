#include "ui/chat/form_coordinator.h"

#include "ui/kit/windows.h"

#include <QJsonObject>

namespace kivra {

namespace {

/// A survey tells the bank something only with both of its ratings: closing it gives neither.
bool givesBothRatings(const FormAnswer &survey)
{
    const QJsonObject rank = survey.parameter.parameter.toObject();
    return !rank.value("rankScoreBot").toString().isEmpty() && !rank.value("rankScoreAgent").toString().isEmpty();
}

}  // namespace

FormCoordinator::FormCoordinator(QWidget &screen, FormServices &services, KivraChatBotVerifyDelegate &messageCore,
                                 QObject *parent)
    : QObject(parent), m_screen(screen), m_services(services), m_messageCore(messageCore)
{}

void FormCoordinator::open(const ViewType &viewType)
{
    clear();
    m_sheet = CustomTableView::open(overlayHostOf(&m_screen), viewType, &m_services);
    if (m_sheet)
        connect(m_sheet, &CustomTableView::answered, this, &FormCoordinator::handle);
}

void FormCoordinator::clear()
{
    if (CustomTableView *sheet = m_sheet) {
        disconnect(sheet, nullptr, this, nullptr);
        sheet->hide();
        sheet->deleteLater();
    }
}

void FormCoordinator::handle(const FormAnswer &answer)
{
    using Road = FormAnswer::Road;
    switch (answer.road) {
    case Road::sendAtOnce:
        emit sendWanted(answer);
        break;
    case Road::send:
        takeSheetAway([this, answer] { emit sendWanted(answer); });
        break;
    case Road::close:
        takeSheetAway({});
        break;
    case Road::survey:
        takeSheetAway([this, answer] {
            if (givesBothRatings(answer))
                emit sendWanted(answer);
            emit conversationEnded();
        });
        break;
    case Road::checkCode: {
        // Here the bar comes back at once, and the host hears the code once it is back.
        QPointer<FormCoordinator> coordinator = this;
        CustomTableView *sheet = std::exchange(m_sheet, nullptr);
        if (sheet) {
            disconnect(sheet, nullptr, this, nullptr);
            sheet->dismiss();
        }
        emit inputBarWanted([this, coordinator, answer] {
            if (!coordinator)
                return;
            // The host answers while the call runs; its answer decides what is sent.
            runCodeCheck(
                answer,
                [this](const QString &code, const QString &messageId,
                       const std::function<void(const QString &)> &reply) {
                    m_messageCore.checkVerifyCode(code, messageId, reply);
                },
                [coordinator](const FormAnswer &outcome) {
                    if (coordinator)
                        emit coordinator->sendWanted(outcome);
                });
        });
        break;
    }
    }
}

void FormCoordinator::takeSheetAway(const Callback &then)
{
    // The sheet slides away first, covering the chat; only then does the bar come back, and what the form sends
    // leaves once the bar is back.
    QPointer<FormCoordinator> coordinator = this;
    const auto barBack = [coordinator, then] {
        if (coordinator)
            emit coordinator->inputBarWanted([coordinator, then] {
                if (coordinator && then)
                    then();
            });
    };
    CustomTableView *sheet = std::exchange(m_sheet, nullptr);
    if (!sheet) {
        barBack();
        return;
    }
    disconnect(sheet, nullptr, this, nullptr);
    sheet->dismiss(barBack);
}

}  // namespace kivra
