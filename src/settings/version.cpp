/*
 * Returns the version and build texts fixed by macros at compile time.
 */
#include "settings/version.h"

namespace kivra {

QString sdkVersion()
{
    return KIVRA_VERSION;
}

QString sdkBuild()
{
    return KIVRA_BUILD;
}

}  // namespace kivra
