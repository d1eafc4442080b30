#pragma once

#include "platform/scheduler.h"

#include <QPointer>

#include <map>

namespace kivra::test {

/// Time that passes only when a test says so.
class VirtualScheduler final : public Scheduler {
public:
    QDateTime now() const override { return m_origin.addMSecs(m_elapsed.count()); }
    Duration elapsed() const override { return m_elapsed; }
    void schedule(Duration delay, QObject *receiver, Callback task) override;

    /// Runs, in order, every task that falls due within the span, and `settle` before the first and after each.
    void advance(Duration span, const Callback &settle);

    /// Sets the wall clock, without running anything.
    void setNow(const QDateTime &now) { m_origin = now.addMSecs(-m_elapsed.count()); }

    /// How many tasks are waiting with a living receiver.
    qsizetype pendingCount() const;

private:
    struct Task {
        QPointer<QObject> receiver;
        Callback run;
    };

    QDateTime m_origin{QDate(2026, 3, 7), QTime(15, 7)};
    Duration m_elapsed{};
    std::multimap<Duration, Task> m_tasks;
};

}  // namespace kivra::test
