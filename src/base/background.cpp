#include "base/background.h"

#include <QPointer>

namespace kivra {

namespace {

constexpr int threadCount = 2;
constexpr int idleMilliseconds = 2000;

QThreadPool &poolOf(QPointer<QThreadPool> &pool, int threads)
{
    // It goes with the application object, after the work that it was given: the pool waits for it.
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(threads);
        pool->setExpiryTimeout(idleMilliseconds);
    }
    return *pool;
}

}  // namespace

QThreadPool &backgroundThreads()
{
    static QPointer<QThreadPool> pool;
    return poolOf(pool, threadCount);
}

QThreadPool &diskThread()
{
    static QPointer<QThreadPool> pool;
    return poolOf(pool, 1);
}

}  // namespace kivra
