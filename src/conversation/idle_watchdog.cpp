#include "conversation/idle_watchdog.h"

#include "platform/platform.h"

namespace kivra {

namespace {

Duration elapsed()
{
    return platform().scheduler->elapsed();
}

}  // namespace

void IdleWatchdog::restart()
{
    m_idleTimeOfKivraInActive = elapsed();
    m_idleTimeOfKivraInBackground.reset();
    arm(idleLimit);
}

void IdleWatchdog::willResignActive()
{
    if (!m_idleTimeOfKivraInBackground)
        m_idleTimeOfKivraInBackground = elapsed();
}

bool IdleWatchdog::didBecomeActive()
{
    if (!m_idleTimeOfKivraInBackground || !m_idleTimeOfKivraInActive)
        return false;
    // The time in the background counts twice, once as such and once as idle time: it errs on the customer's side.
    const Duration now = elapsed();
    const Duration idle = (now - *m_idleTimeOfKivraInBackground) + (now - *m_idleTimeOfKivraInActive);
    if (idle >= idleLimit) {
        m_kivraTimer.stop();
        emit expired();
        return true;
    }
    arm(idleLimit - idle);
    return false;
}

void IdleWatchdog::arm(Duration delay)
{
    // It repeats at the full limit after the first expiry, as the first one dismisses the chat anyway.
    m_kivraTimer.start(delay, [this] {
        arm(idleLimit);
        emit expired();
    });
}

}  // namespace kivra
