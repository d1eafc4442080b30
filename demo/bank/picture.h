#pragma once

#include <QByteArray>

namespace kivra::bank {

/// A PNG of a branch front at dusk, drawn pixel by pixel so that it needs no fonts and no window system.
QByteArray branchPicture();

}  // namespace kivra::bank
