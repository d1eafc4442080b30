/// How a service call is declared: a request type says where it goes and how its records travel, and a response type
/// reads the reply. Neither is ever instantiated.
///
///     struct SendMsgRequest : BasicRequest<SendMsg::URLInput, SendMsg::Input, HTTPTask::requestURLEncodedBody> {
///         static QString path() { return "sendMsg"; }
///     };
///     struct SendMsgResponse : LoggedJsonResponse<SendMsg::Output, "SendMsgResponse"> {};
#pragma once

#include "base/console.h"
#include "base/json.h"
#include "net/network_error.h"
#include "settings/network_environment.h"

#include <algorithm>
#include <concepts>
#include <optional>

namespace kivra {

enum class HTTPMethod { get, post, put, patch, delete_ };

/// "GET", "POST" and so on.
QString rawValue(HTTPMethod method);
std::optional<HTTPMethod> httpMethodFromRawValue(const QString &text);

using HTTPHeaders = QMap<QString, QString>;

/// How a request carries its parameters.
struct HTTPTask {
    enum Kind {
        requestURL,
        requestJSONBody,
        requestURLJSONBody,
        requestURLEncodedBody,
        requestFormDataBody,
        request,  ///< No parameters.
    };

    Kind kind = request;
    QJsonObject urlParameters;
    QJsonObject bodyParameters;

    bool operator==(const HTTPTask &) const = default;
};

/// The value as a parameter dictionary. Throws json::Error unless it is an object whose numbers are all finite.
QJsonObject parameterDictionary(const QJsonValue &value);

/// The record as a parameter dictionary. Throws json::Error, for an absent optional record too.
template <class Record>
QJsonObject dictionary(const Record &record)
{
    return parameterDictionary(json::encode(record));
}

template <class T>
concept RequestProtocol =
    requires(std::optional<typename T::URLParameters> url, std::optional<typename T::BodyParameters> body) {
        {
            T::baseURL()
        } -> std::same_as<QString>;
        {
            T::path()
        } -> std::same_as<QString>;
        {
            T::httpHeaders()
        } -> std::same_as<HTTPHeaders>;
        {
            T::httpMethod
        } -> std::convertible_to<HTTPMethod>;
        {
            T::task(url, body)
        } -> std::same_as<HTTPTask>;
    };

/// `parse()` throws json::Error.
template <class T>
concept ResponseProtocol = requires(QByteArray jsonData) {
    {
        T::parse(jsonData)
    } -> std::same_as<typename T::Response>;
};

/// Whether a request type says so on the console when its records cannot be converted.
enum class ConversionFailure { logged, silent };

/// Everything of a request type but its `path()`. A derived type may hide any member with one of its own.
template <class URLInput, class Input, HTTPTask::Kind kind, HTTPMethod method = HTTPMethod::post,
          ConversionFailure failure = ConversionFailure::logged>
struct BasicRequest {
    using URLParameters = URLInput;
    using BodyParameters = Input;

    static constexpr HTTPMethod httpMethod = method;

    /// Read each time: after a restart with other settings, nothing may go to the previous server.
    static QString baseURL() { return requestBaseURL(); }
    static HTTPHeaders httpHeaders() { return {}; }

    /// When a record that the kind needs is absent or cannot be converted, the call goes out without parameters.
    static HTTPTask task([[maybe_unused]] const std::optional<URLInput> &urlParameters,
                         [[maybe_unused]] const std::optional<Input> &bodyParameters)
    {
        try {
            HTTPTask task{kind};
            if constexpr (kind == HTTPTask::requestURL || kind == HTTPTask::requestURLJSONBody)
                task.urlParameters = dictionary(urlParameters);
            if constexpr (kind != HTTPTask::requestURL && kind != HTTPTask::request)
                task.bodyParameters = dictionary(bodyParameters);
            return task;
        } catch (const json::Error &error) {
            if (failure == ConversionFailure::logged)
                console::log(error.message());
            return {};
        }
    }
};

/// A response type's name, as a template argument.
template <size_t size>
struct ResponseName {
    constexpr ResponseName(const char (&name)[size]) { std::copy_n(name, size, text); }

    char text[size]{};
};

/// Writes "Failed to decode <name> json, error <reason>".
void logDecodeFailure(const char *responseName, const json::Error &error);

/// Runs the decoding, and lets its json::Error pass after writing that line.
template <class Decode>
auto loggingDecodeFailure(const char *responseName, Decode decode)
{
    try {
        return decode();
    } catch (const json::Error &error) {
        logDecodeFailure(responseName, error);
        throw;
    }
}

/// A reply that is one JSON value.
template <class Output>
struct JsonResponse {
    using Response = Output;

    static Output parse(const QByteArray &jsonData) { return json::decodeBytes<Output>(jsonData); }
};

/// The same, with a console line when it does not decode.
template <class Output, ResponseName name>
struct LoggedJsonResponse {
    using Response = Output;

    static Output parse(const QByteArray &jsonData)
    {
        return loggingDecodeFailure(name.text, [&] { return json::decodeBytes<Output>(jsonData); });
    }
};

/// The bytes as text. When they are not UTF-8: empty text, and "Failed to decode <name> json" on the console.
QString replyText(const char *responseName, const QByteArray &data);

/// A reply that is plain text. It never fails.
template <ResponseName name>
struct TextResponse {
    using Response = QString;

    static QString parse(const QByteArray &jsonData) { return replyText(name.text, jsonData); }
};

}  // namespace kivra
