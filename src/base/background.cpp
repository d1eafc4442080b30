#include "base/background.h"

#include <QPointer>

namespace kivra {

namespace {

constexpr int threadCount = 2;
constexpr int idleMilliseconds = 2000;

QPointer<QThreadPool> pool;

/// The work given to the pool ends while the application object is still whole: Qt calls this first thing as the
/// application object goes, and the pool itself goes only with its children, when much of it has gone already.
void finishWork()
{
    if (pool)
        pool->waitForDone();
}

}  // namespace

QThreadPool &backgroundThreads()
{
    if (!pool) {
        qAddPostRoutine(finishWork);
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(threadCount);
        pool->setExpiryTimeout(idleMilliseconds);
    }
    return *pool;
}

}  // namespace kivra
