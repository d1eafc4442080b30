#include "base/console.h"

#include <QLoggingCategory>

namespace kivra::console {

namespace {
Q_LOGGING_CATEGORY(category, "kivra", QtInfoMsg)
}

void log(const QString &text)
{
    qCInfo(category).noquote() << text;
}

}  // namespace kivra::console
