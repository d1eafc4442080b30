#pragma once

#include <QString>

namespace kivra::console {

// The library keeps quiet in its host: its categories let warnings through until the host asks for more, for
// instance with QT_LOGGING_RULES="kivra*=true" or QLoggingCategory::setFilterRules("kivra*=true"). Never pass any
// of these a credential or anything that a customer typed.

/// Something that the host has to act on, or that costs the customer what they had: no keyring, a disk that refuses
/// the conversation, settings that cannot be saved. Category "kivra", shown by default.
void warn(const QString &text);

/// A diagnostic: what the chat left out or could not do, for whoever debugs a bank's service. Category "kivra" at
/// the info level, off by default ("kivra.info=true" turns it on).
void log(const QString &text);

/// Tracing of the chat's own steps, such as the settings that a start read. Category "kivra" at the debug level.
void debug(const QString &text);

/// One record of the request log: each request and each reply, with its headers. Category "kivra.net" at the debug
/// level ("kivra.net.debug=true"), apart from the rest, so that a host can send it elsewhere.
void logTraffic(const QString &text);

/// Whether the request log is heard, so that its records are built only then.
bool isTracingTraffic();

}  // namespace kivra::console
