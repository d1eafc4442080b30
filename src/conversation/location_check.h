#pragma once

#include "content/dorvel_content.h"
#include "platform/location.h"
#include "platform/scheduler.h"
#include "services/transfer/send_msg_param_type.h"

#include <optional>

namespace kivra {

/// Answers the assistant's question where the customer is: with the position, once the customer has agreed; with
/// empty coordinates when positions cannot be had or the customer refuses. A reading that fails shows a bubble and
/// answers nothing. One question waits at a time; a newer one takes its place.
class LocationCheck : public QObject {
    Q_OBJECT

public:
    static constexpr Duration answerPoll = 1s;  ///< How often the customer's decision is looked at.
    static constexpr char failurePrefix[] = "定位錯誤: ";

    explicit LocationCheck(Location &location, QObject *parent = nullptr);

    /// A record of the assistant asks for the position.
    void check(const DorvelContent &record);

    /// Whether a position may be read now. Otherwise it answers with empty coordinates, or waits for the customer.
    bool isLocationAuth();

    /// Leaving the chat: the question and the wait are dropped.
    void clear();

    const std::optional<DorvelContent> &pending() const { return m_content; }
    bool isWaiting() const { return m_timer.isActive(); }

signals:
    void typingIndicatorWanted(bool hidden);

    /// Send this, with type "1" and the typing dots shown.
    void answerReady(const std::optional<QString> &message, const SendMsgParamType &parameter);

    /// Show this as the assistant's bubble, without time or avatar.
    void failureBubble(const QString &text);

private:
    void keepRequestLocation();
    void timerAction();
    void requestEmptyLocation();
    void located(const GeoPosition &position);
    void failed(const QString &description);
    void answer(const std::optional<QString> &longitude, const std::optional<QString> &latitude);

    Location &m_location;
    std::optional<DorvelContent> m_content;
    Timer m_timer;
};

/// The shortest decimal text that reads back as the same number.
QString coordinateText(double degrees);

}  // namespace kivra
