#include "base/console.h"

#include <QLoggingCategory>

namespace kivra::console {

namespace {
Q_LOGGING_CATEGORY(category, "kivra", QtInfoMsg)
Q_LOGGING_CATEGORY(traffic, "kivra.net", QtInfoMsg)
}  // namespace

void log(const QString &text)
{
    qCInfo(category).noquote() << text;
}

void logTraffic(const QString &text)
{
    qCInfo(traffic).noquote() << text;
}

}  // namespace kivra::console
