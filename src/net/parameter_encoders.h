/// The four ways of writing a parameter dictionary into a request. Each sets "Content-Type". One that fails throws
/// NetworkError and leaves the request as it was.
#pragma once

#include "net/http_request.h"

namespace kivra {

template <class T>
concept ParameterEncoder = requires(HTTPRequest request, QJsonObject parameters) { T::encode(request, parameters); };

/// Names the encodings, in parallel to HTTPTask.
enum class ParameterEncoding {
    urlEncoding,
    jsonBodyEncoding,
    urlJSONBodyEncoding,
    urlBodyEncoding,
    formDataBodyEncoding
};

/// Replaces the query. Values are percent-encoded twice, which is how the services expect them.
struct URLParameterEncoder {
    static void encode(HTTPRequest &request, const QJsonObject &parameters);
};

struct URLBodyEncoder {
    static void encode(HTTPRequest &request, const QJsonObject &parameters);
};

struct JSONBodyEncoder {
    static void encode(HTTPRequest &request, const QJsonObject &parameters);
};

/// A list of FormDataFileModel becomes file parts, any other list nothing, and any other value a text part.
struct FormDataEncoder {
    static void encode(HTTPRequest &request, const QJsonObject &parameters);
};

}  // namespace kivra
