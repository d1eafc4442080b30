#pragma once

#include "net/http_request.h"

/// Writes each request and reply to the console: credentials masked, and of a body only its size.
namespace kivra::NetworkLogger {

void log(const HTTPRequest &request);
void log(const QUrl &responseURL, const QByteArray &data);
/// A request that got no reply, with the reason.
void logFailure(const QUrl &url, const QString &error);

}  // namespace kivra::NetworkLogger
