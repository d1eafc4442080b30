#pragma once

#include <kivra/export.h>

#include <QString>

/// The kind of device that the chat is laid out for.
namespace kivra::device {

/// The marketing name of the hardware, or its machine identifier when it has none.
KIVRA_EXPORT QString modelName();

/// Whether the layout treats the screen as full-height. Only phones with a home button are not.
KIVRA_EXPORT bool isDeviceHadHair();

/// The bottom distance, in points, that goes with isDeviceHadHair().
KIVRA_EXPORT double additionalBottom();

}  // namespace kivra::device
