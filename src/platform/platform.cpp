/*
 * Holds the one set of outside services, built on first use.
 */
#include "platform/platform.h"

namespace kivra {

Platform &platform()
{
    static Platform instance;
    return instance;
}

}  // namespace kivra
