/*
 * Defines the button codec and makes button keys from a fresh identifier and the scheduler's
 * clock.
 */
#include "content/dorvel_c_link.h"

#include "base/text.h"
#include "platform/platform.h"

namespace kivra {

KIVRA_DEFINE_CODEC(DorvelCLink);

QString newCardLinkKey()
{
    // The cast keeps the milliseconds: 1,500 becomes 1.5, not 1.
    const double seconds = static_cast<double>(platform().scheduler->now().toMSecsSinceEpoch()) / 1000;
    return newIdentifier() + '+' + decimalText(seconds);
}

}  // namespace kivra
