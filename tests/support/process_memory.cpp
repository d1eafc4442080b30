/*
 * Measures memory through Linux's /proc, summed over this process and its descendants, which are
 * looked up afresh on each call; only the heap figure comes from the allocator. A process may end
 * between the listing and the reading, so a file that does not open counts as nothing. Call
 * forgetPeakMemory() before the work whose peak is wanted.
 */
#include "support/process_memory.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>

#include <malloc.h>
#include <unistd.h>

#ifdef KIVRA_TEST_WITH_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace kivra::test {

namespace {

/// A figure of /proc/<id>/status in kilobytes, such as "VmRSS", added up over the processes, in bytes.
qint64 statusSum(const QByteArray &field, const QList<qint64> &processes = processTree())
{
    qint64 total = 0;
    for (const qint64 id : processes) {
        QFile status(QString("/proc/%1/status").arg(id));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The colon keeps a longer field name from matching. "VmRSS:   1024 kB" leaves "1024
            // kB", whose first word gives 1048576 bytes.
            if (line.startsWith(field + ':'))
                total += line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return total;
}

}  // namespace

QList<qint64> processTree()
{
    QMultiHash<qint64, qint64> children;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const qint64 id = entry.toLongLong(&isProcess);
        QFile stat("/proc/" + entry + "/stat");
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();  // "id (name) state parent ...": the name may hold spaces.
        // "7 (a b) S 3 ..." becomes "S", "3", ..., so the parent is field 1.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), id);
    }
    QList<qint64> tree{getpid()};
    // The list grows while it is walked, which brings in grandchildren; an index survives the
    // appending, an iterator might not.
    for (qsizetype index = 0; index < tree.size(); ++index)
        tree << children.values(tree[index]);
    return tree;
}

void forgetPeakMemory()
{
    for (const qint64 id : processTree()) {
        QFile refs(QString("/proc/%1/clear_refs").arg(id));
        // Writing 5 makes the kernel reset VmHWM to the present resident size.
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
    }
}

qint64 peakMemory()
{
    // Processes may peak at different moments, so the sum can exceed what they held at once.
    return statusSum("VmHWM");
}

qint64 ownPeakMemory()
{
    return statusSum("VmHWM", {getpid()});
}

qint64 residentMemory()
{
    return statusSum("VmRSS");
}

qint64 heapInUse()
{
#ifdef KIVRA_TEST_WITH_ADDRESS_SANITIZER
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps separately are counted in hblkhd, not in uordblks.
    return qint64(info.uordblks + info.hblkhd);
#endif
}

qsizetype webEngineProcesses()
{
    qsizetype count = 0;
    for (const qint64 id : processTree()) {
        QFile command(QString("/proc/%1/cmdline").arg(id));
        count += command.open(QIODevice::ReadOnly) && command.readAll().contains("QtWebEngineProcess");
    }
    return count;
}

}  // namespace kivra::test
