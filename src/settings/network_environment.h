#pragma once

#include <kivra/sdk_objects.h>

namespace kivra {

/// The stored base address of a channel.
QString baseURL(NetworkEnvironment channel);

/// Where requests go on a channel. The app channel's go to the transfer address.
QString requestBaseURL(NetworkEnvironment channel = SDKObjects().nowAPIselected);

/// Whether the back end is a development one: its address is empty, holds the development word or a dotted quad.
bool isDev();

/// The page from which the host application's newest version is downloaded.
QString downloadPageAddress();

}  // namespace kivra
