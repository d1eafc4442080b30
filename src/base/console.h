#pragma once

#include <QString>

namespace kivra::console {

/// Writes a diagnostic to the debug console, through the logging category "kivra". Never pass it a credential or
/// anything that a customer typed.
void log(const QString &text);

}  // namespace kivra::console
