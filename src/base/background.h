#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>

namespace kivra {

/// Does pure work on another thread, and hands its result to `done` on the GUI thread unless the receiver has died.
/// Work that takes much memory while it runs goes to a pool of its own, of few threads.
template <class Work, class Done>
void runInBackground(QObject *receiver, Work work, Done done, QThreadPool *pool = QThreadPool::globalInstance())
{
    auto finish = std::make_shared<std::pair<QPointer<QObject>, Done>>(receiver, std::move(done));
    pool->start([work = std::move(work), finish = std::move(finish)]() mutable {
        // The last reference travels with the result, so what `done` holds is released on the GUI thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result = work(), finish = std::move(finish)]() mutable {
                if (finish->first)
                    finish->second(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace kivra
