#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace kivra {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
using Callback = std::function<void()>;

/// The source of time. Every timer and animation goes through it, so that tests can play ten minutes at once.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    /// The wall clock.
    virtual QDateTime now() const = 0;

    /// A clock that never jumps, from an arbitrary origin.
    virtual Duration elapsed() const = 0;

    /// Runs the task once after the delay, unless the receiver has died by then.
    virtual void schedule(Duration delay, QObject *receiver, Callback task) = 0;
};

/// Real time, on the event loop.
class SystemScheduler final : public Scheduler {
public:
    QDateTime now() const override;
    Duration elapsed() const override;
    void schedule(Duration delay, QObject *receiver, Callback task) override;
};

/// Runs the task once after the delay, unless the receiver has died by then.
void after(Duration delay, QObject *receiver, Callback task);

/// Runs the task on the next turn of the event loop, unless the receiver has died by then.
void defer(QObject *receiver, Callback task);

/// A delay or a repetition that can be stopped, and stops when it is destroyed. Its task may stop, restart or destroy
/// it.
class Timer {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Q_DISABLE_COPY_MOVE(Timer)

    /// Each of these replaces whatever was pending.
    void start(Duration delay, Callback task);
    void startRepeating(Duration interval, Callback task);

    void stop();
    bool isActive() const { return m_pending != nullptr; }

private:
    std::unique_ptr<QObject> m_pending;  ///< The receiver of the scheduled call: destroying it cancels the call.
};

}  // namespace kivra
