#pragma once

#include <QByteArray>
#include <QString>

namespace kivra::bank {

/// A PNG of a branch front at dusk, drawn pixel by pixel so that it needs no fonts and no window system.
QByteArray branchPicture();

/// The bank's own page of an application, which a form shows inside the sheet: of a credit card, or of a digital
/// account when `kind` is "account".
QByteArray applicationPage(const QString &kind);

}  // namespace kivra::bank
