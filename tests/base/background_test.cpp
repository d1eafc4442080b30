/*
 * Runs eight short tasks in the background and checks how many overlap, which thread hears their
 * results and whether the extra threads end afterwards.
 */
#include "base/background.h"

#include "support/fixture.h"

#include <QDir>
#include <QThread>

#include <atomic>
#include <thread>

namespace kivra::test {
namespace {

TEST(Background, WorkRunsOnTwoThreadsAtMostWhichEndOnceIdle)
{
    // Linux lists each thread of the process as a directory here.
    const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const qsizetype before = threads();
    std::atomic<int> running = 0, most = 0;
    QObject receiver;
    QList<int> results;
    bool onGuiThread = true;
    for (int task = 0; task < 8; ++task) {
        runInBackground(
            &receiver,
            [&, task] {
                most = std::max(most.load(), ++running);
                // Long enough for tasks to overlap: on two threads the eight take about 80 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                --running;
                return task;
            },
            [&](int result) {
                // The list and the flag have no lock, which holds only while the results arrive on
                // one thread.
                onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                results << result;
            });
    }
    ASSERT_TRUE(waitUntil([&] { return results.size() == 8; }, 10s));
    EXPECT_LE(most.load(), 2);
    EXPECT_TRUE(onGuiThread);
    // Idle, the threads end within seconds: a chat that comes and goes leaves none behind.
    EXPECT_TRUE(waitUntil([&] { return threads() <= before; }, 5s)) << threads() << " threads, " << before << " before";
}

}  // namespace
}  // namespace kivra::test
