/*
 * Runs tasks from a multimap sorted by due time, moving the clock to each due time without
 * waiting.
 */
#include "support/virtual_scheduler.h"

#include <algorithm>

namespace kivra::test {

void VirtualScheduler::schedule(Duration delay, QObject *receiver, Callback task)
{
    // Tasks due at the same moment keep the order in which they were scheduled.
    m_tasks.emplace(m_elapsed + delay, Task{receiver, std::move(task)});
}

void VirtualScheduler::advance(Duration span, const Callback &settle)
{
    const Duration end = m_elapsed + span;
    settle();
    while (!m_tasks.empty() && m_tasks.begin()->first <= end) {
        // Taken out before it runs, because the task may schedule more, even within this span.
        const auto due = m_tasks.extract(m_tasks.begin());
        if (!due.mapped().receiver)
            continue;
        m_elapsed = due.key();
        due.mapped().run();
        settle();
    }
    m_elapsed = end;
}

qsizetype VirtualScheduler::pendingCount() const
{
    return std::ranges::count_if(m_tasks, [](const auto &entry) { return !entry.second.receiver.isNull(); });
}

}  // namespace kivra::test
