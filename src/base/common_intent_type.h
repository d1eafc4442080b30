#pragma once

#include <QString>

namespace kivra {

/// The standing requests that the option list offers. Each value is its two-digit code.
enum class CommonIntentType { type01 = 1, type02, type03, type11 = 11, type12, type13, type14, type15, type16 };

QString codeOf(CommonIntentType type);
QString titleOf(CommonIntentType type);

}  // namespace kivra
