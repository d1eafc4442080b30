#pragma once

#include <kivra/device.h>

namespace kivra::device {

/// The marketing name for a machine identifier, or the identifier itself when it has none.
QString mapToDevice(const QString &identifier);

/// Whether a model of that name has the full-height screen.
bool hasFullHeightScreen(const QString &modelName);

}  // namespace kivra::device
