#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>

namespace kivra {

/// The threads that the library's pure work runs on: at most two, each ended after a short idle spell, so that a chat
/// that is opened and closed again and again leaves no more threads behind than it found. Qt's shared pool is the
/// host's.
QThreadPool &backgroundThreads();

/// One thread for writes that must reach the disk one after another, in the order they were handed to it: a sync to
/// a busy disk may take seconds, which the window does not wait for.
QThreadPool &diskWrites();

/// Does pure work on another thread, and hands its result to `done` on the GUI thread unless the receiver has died.
/// Work that takes much memory while it runs goes to a pool of its own, of few threads.
template <class Work, class Done>
void runInBackground(QObject *receiver, Work work, Done done, QThreadPool *pool = nullptr)
{
    auto finish = std::make_shared<std::pair<QPointer<QObject>, Done>>(receiver, std::move(done));
    (pool ? *pool : backgroundThreads()).start([work = std::move(work), finish = std::move(finish)]() mutable {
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
