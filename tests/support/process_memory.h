/// The memory of the whole process tree: the test's own process, the web engine's and any other that it started.
#pragma once

#include <QList>

namespace kivra::test {

/// AddressSanitizer pads every allocation and holds what is freed for a while, so a build with it is allowed twice as
/// much memory.
#if defined(__SANITIZE_ADDRESS__)
#define KIVRA_TEST_WITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVRA_TEST_WITH_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef KIVRA_TEST_WITH_ADDRESS_SANITIZER
constexpr int sanitizerPadding = 2;
#else
constexpr int sanitizerPadding = 1;
#endif

/// The test's process and every process that it started, the web engine's among them.
QList<qint64> processTree();

/// Starts counting each process's highest memory afresh, from what it holds now.
void forgetPeakMemory();

/// The most memory that the processes of the tree have held since forgetPeakMemory(), added up, in bytes.
qint64 peakMemory();

/// The most memory that the test's own process, where the chat runs, has held since forgetPeakMemory(), in bytes.
qint64 ownPeakMemory();

/// The memory that the processes of the tree hold now, added up, in bytes.
qint64 residentMemory();

/// What the test's own process, where the chat runs, has allocated and not yet freed, in bytes: what the chat holds,
/// whatever the allocator keeps of what was freed and whatever the web engine's processes do.
qint64 heapInUse();

/// How many processes of the tree belong to the web engine.
qsizetype webEngineProcesses();

}  // namespace kivra::test
