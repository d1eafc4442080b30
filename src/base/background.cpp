#include "base/background.h"

#include <QPointer>

namespace kivra {

namespace {

constexpr int threadCount = 2;
constexpr int idleMilliseconds = 2000;

QPointer<QThreadPool> pool;
QPointer<QThreadPool> writes;

/// The work given to the pool ends while the application object is still whole: Qt calls this first thing as the
/// application object goes, and the pool itself goes only with its children, when much of it has gone already.
void finishWork()
{
    if (pool)
        pool->waitForDone();
    if (writes)
        writes->waitForDone();
}

/// The first pool of an application object adds the routine that waits for both.
QThreadPool *newPool(int threads)
{
    if (!pool && !writes)
        qAddPostRoutine(finishWork);
    auto *made = new QThreadPool(QCoreApplication::instance());
    made->setMaxThreadCount(threads);
    made->setExpiryTimeout(idleMilliseconds);
    return made;
}

}  // namespace

QThreadPool &backgroundThreads()
{
    if (!pool)
        pool = newPool(threadCount);
    return *pool;
}

QThreadPool &diskWrites()
{
    if (!writes)
        writes = newPool(1);
    return *writes;
}

}  // namespace kivra
