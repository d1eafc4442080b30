/*
 * Turns a declared call into a request ready to send. The path is joined to the base address, the
 * declared headers go in next, and the encoder that the task's kind selects writes the parameters
 * last. Since setHeader keeps one header per name, the "Content-Type" set in that last step
 * replaces a declared one.
 */
#include "net/http_request.h"

#include "base/address.h"
#include "net/parameter_encoders.h"

namespace kivra {

namespace {

QUrl appendingPath(QUrl url, const QString &component)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith('/') && !component.startsWith('/'))
        path += '/';
    // Both halves are percent-encoded by now, so strict mode takes them as they are: "a b?" goes
    // in as "a%20b%3F" and cannot start a query.
    url.setPath(path + QUrl::toPercentEncoding(component, "/"), QUrl::StrictMode);
    return url;
}

void configureParameters(const HTTPTask &task, HTTPRequest &request)
{
    switch (task.kind) {
    case HTTPTask::requestURL:
        return URLParameterEncoder::encode(request, task.urlParameters);
    case HTTPTask::requestURLJSONBody:
        // The form "Content-Type" set here is overwritten by the JSON encoder that the case falls
        // through to.
        URLParameterEncoder::encode(request, task.urlParameters);
        [[fallthrough]];
    case HTTPTask::requestJSONBody:
        return JSONBodyEncoder::encode(request, task.bodyParameters);
    case HTTPTask::requestURLEncodedBody:
        return URLBodyEncoder::encode(request, task.bodyParameters);
    case HTTPTask::requestFormDataBody:
        return FormDataEncoder::encode(request, task.bodyParameters);
    case HTTPTask::request:
        return request.setHeader("Content-Type", "application/json");
    }
}

}  // namespace

void HTTPRequest::setHeader(const QString &name, const QString &value)
{
    headers.removeIf(
        [&](HTTPHeaders::iterator header) { return header.key().compare(name, Qt::CaseInsensitive) == 0; });
    // Qt would send a line break as it is, and so the rest of the value as further headers.
    headers.insert(name, QString(value).remove('\r').remove('\n'));
}

void HTTPRequest::configureHeaders(const HTTPHeaders &more)
{
    for (const auto &[name, value] : more.asKeyValueRange())
        setHeader(name, value);
}

HTTPRequest buildRequest(const RequestDeclaration &declaration)
{
    const std::optional<QUrl> base = webAddress(declaration.baseURL);
    if (!base)
        throw NetworkError{{}, NetworkErrorKind::missingURL};
    HTTPRequest request{.url = appendingPath(*base, declaration.path), .method = declaration.httpMethod};
    request.configureHeaders(declaration.httpHeaders);
    configureParameters(declaration.task, request);
    return request;
}

}  // namespace kivra
