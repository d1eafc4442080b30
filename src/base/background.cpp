#include "base/background.h"

#include <QPointer>

namespace kivra {

namespace {

constexpr int threadCount = 2;
constexpr int idleMilliseconds = 2000;

}  // namespace

QThreadPool &backgroundThreads()
{
    // It goes with the application object, after the work that it was given: the pool waits for it.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(threadCount);
        pool->setExpiryTimeout(idleMilliseconds);
    }
    return *pool;
}

}  // namespace kivra
