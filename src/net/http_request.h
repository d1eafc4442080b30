#pragma once

#include "net/request.h"

#include <QUrl>

namespace kivra {

/// A request as it goes on the wire.
struct HTTPRequest {
    QUrl url;
    HTTPMethod method = HTTPMethod::get;
    HTTPHeaders headers;
    std::optional<QByteArray> body;

    /// Replaces any header of that name, whatever its case.
    void setHeader(const QString &name, const QString &value);
    void configureHeaders(const HTTPHeaders &more);

    bool operator==(const HTTPRequest &) const = default;
};

/// What a request type declares for one call.
struct RequestDeclaration {
    QString baseURL;
    QString path;
    HTTPMethod httpMethod = HTTPMethod::get;
    HTTPHeaders httpHeaders;
    HTTPTask task;
};

/// Throws NetworkError.
HTTPRequest buildRequest(const RequestDeclaration &declaration);

}  // namespace kivra
