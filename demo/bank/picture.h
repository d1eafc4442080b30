#pragma once

#include <QByteArray>

namespace kivra::bank {

/// A PNG of a branch front at dusk, drawn pixel by pixel so that it needs no fonts and no window system.
QByteArray branchPicture();

/// The bank's own page of an application, which a form shows inside the sheet.
QByteArray applicationPage();

}  // namespace kivra::bank
