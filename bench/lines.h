#pragma once

#include <QStringList>

namespace kivra::bench {

struct BenchOptions {
    bool quick = false;
    QStringList only;  ///< Names of lines; all when empty.
    QString output;    ///< The JSON file; bench.json in the build folder when empty.
};

/// The names of the table's lines, for --only.
QStringList lineNames();

/// Runs the measurements in child processes, prints the table and writes the figures. Answers the exit status.
int runBench(const BenchOptions &options);

}  // namespace kivra::bench
