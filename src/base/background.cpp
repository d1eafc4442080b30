#include "base/background.h"

#include <QPointer>

namespace kivra {

namespace {

constexpr int threadCount = 2;
constexpr int idleMilliseconds = 2000;

QPointer<QThreadPool> background;
QPointer<QThreadPool> disk;

/// The work given to the pools ends while the application object is still whole: Qt calls this first thing as the
/// application object goes, and the pools themselves go only with its children, when much of it has gone already.
void finishWork()
{
    for (QThreadPool *pool : {disk.data(), background.data()}) {
        if (pool)
            pool->waitForDone();
    }
}

QThreadPool &poolOf(QPointer<QThreadPool> &pool, int threads)
{
    if (!pool) {
        if (!background && !disk)
            qAddPostRoutine(finishWork);
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(threads);
        pool->setExpiryTimeout(idleMilliseconds);
    }
    return *pool;
}

}  // namespace

QThreadPool &backgroundThreads()
{
    return poolOf(background, threadCount);
}

QThreadPool &diskThread()
{
    return poolOf(disk, 1);
}

}  // namespace kivra
