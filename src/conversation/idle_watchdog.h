#pragma once

#include "platform/scheduler.h"

#include <QObject>

namespace kivra {

/// Hands the customer back to the host after ten minutes without a message from them, counting the time that the
/// chat spent in the background.
class IdleWatchdog : public QObject {
    Q_OBJECT

public:
    static constexpr Duration idleLimit = 600s;

    explicit IdleWatchdog(QObject *parent = nullptr) : QObject(parent) {}

    /// The customer has just been active: the ten minutes start again.
    void restart();

    /// The chat went out of sight, and came back. Coming back answers whether the time away used up the ten minutes,
    /// in which case `expired()` has been sent.
    void willResignActive();
    bool didBecomeActive();

    void stop() { m_kivraTimer.stop(); }

signals:
    void expired();

private:
    void arm(Duration delay);

    Timer m_kivraTimer;
    std::optional<Duration> m_idleTimeOfKivraInActive;
    std::optional<Duration> m_idleTimeOfKivraInBackground;
};

}  // namespace kivra
