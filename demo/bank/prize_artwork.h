#pragma once

#include <QByteArray>
#include <QString>

// The two pictures of the prize-draw sample, drawn in the colours of the chat's own artwork.
namespace kivra::bank {

/// A scratch card with its coat still on, as PNG.
QByteArray prizePicture();

/// The card being scratched away by a coin, left and right and down, until the prize shows; the prize then stays
/// for longer than the draw lasts, named on a ribbon when a name is given. An animated GIF.
QByteArray scratchAnimation(const QString &prizeName = {});

}  // namespace kivra::bank
