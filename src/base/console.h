#pragma once

#include <QString>

namespace kivra::console {

/// Writes a diagnostic to the debug console, through the logging category "kivra". Never pass it a credential or
/// anything that a customer typed.
void log(const QString &text);

/// Writes one record of the request log through the logging category "kivra.net", apart from the diagnostics above,
/// so that a host can turn it off ("kivra.net.info=false" in QLoggingCategory's rules) or send it elsewhere.
void logTraffic(const QString &text);

}  // namespace kivra::console
