#include "base/console.h"

#include <QLoggingCategory>

namespace kivra::console {

namespace {
// Warnings and above only, as Qt's own modules do, until the host's rules enable more.
Q_LOGGING_CATEGORY(category, "kivra", QtWarningMsg)
Q_LOGGING_CATEGORY(traffic, "kivra.net", QtWarningMsg)
}  // namespace

void warn(const QString &text)
{
    qCWarning(category).noquote() << text;
}

void log(const QString &text)
{
    qCInfo(category).noquote() << text;
}

void debug(const QString &text)
{
    qCDebug(category).noquote() << text;
}

void logTraffic(const QString &text)
{
    qCDebug(traffic).noquote() << text;
}

bool isTracingTraffic()
{
    return traffic().isDebugEnabled();
}

}  // namespace kivra::console
