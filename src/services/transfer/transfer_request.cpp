#include "services/transfer/transfer_request.h"

#include "settings/version.h"

#include <kivra/sdk_objects.h>

namespace kivra {

HTTPHeaders transferHeaders()
{
    // The service knows its clients by this platform name, whatever they run on.
    return {{"loginToken", SDKObjects().loginToken}, {"platform", "ios"}, {"version", sdkVersion()}};
}

}  // namespace kivra
