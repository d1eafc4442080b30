#pragma once

#include <QJsonObject>
#include <QStringList>

namespace kivra::bench {

/// Runs one measurement in this process, as `kivra-bench --child NAME ARGUMENTS...` asks, and answers its figures.
/// `bank` and `rootPem` name the stand-in bank that the parent runs.
QJsonObject runChild(const QString &name, const QStringList &arguments, const QString &bank, const QByteArray &rootPem);

}  // namespace kivra::bench
