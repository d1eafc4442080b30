/*
 * Delayed calls all become a QTimer owned by the receiver they were made for. Timer builds on
 * after() with a private QObject as that receiver, so replacing or stopping a call is just
 * destroying the object.
 */
#include "platform/scheduler.h"

#include "platform/platform.h"

#include <QTimer>

namespace kivra {

QDateTime SystemScheduler::now() const
{
    return QDateTime::currentDateTimeUtc();
}

Duration SystemScheduler::elapsed() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemScheduler::schedule(Duration delay, QObject *receiver, Callback task)
{
    // A child of the receiver, so that a cancelled call leaves no timer behind.
    auto *timer = new QTimer(receiver);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->callOnTimeout(timer, [timer, task = std::move(task)] {
        timer->setParent(nullptr);  // The task may destroy its receiver.
        timer->deleteLater();
        task();
    });
    timer->start(delay);
}

void after(Duration delay, QObject *receiver, Callback task)
{
    platform().scheduler->schedule(delay, receiver, std::move(task));
}

void defer(QObject *receiver, Callback task)
{
    QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
}

void Timer::start(Duration delay, Callback task)
{
    m_pending = std::make_unique<QObject>();
    after(delay, m_pending.get(), [this, task = std::move(task)] {
        // Cleared before the task runs, so that isActive() is false inside it and a start() made
        // there is not undone afterwards.
        stop();
        task();
    });
}

void Timer::startRepeating(Duration interval, Callback task)
{
    start(interval, [this, interval, task = std::move(task)] {
        // Armed again before the task, so that a stop() inside the task ends the repetition.
        startRepeating(interval, task);
        task();
    });
}

void Timer::stop()
{
    m_pending.reset();
}

}  // namespace kivra
