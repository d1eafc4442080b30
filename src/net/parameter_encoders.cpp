/*
 * Writes a parameter dictionary into a request as a query, a form body, a JSON body or multipart
 * form data. The encoders check their input first and throw before touching the request. Both URL
 * forms share joinFields and differ in how a value becomes text. An empty dictionary leaves the
 * query or form body alone, but still gives the JSON and multipart encoders a body to write.
 */
#include "net/parameter_encoders.h"

#include "net/form_data_file.h"

#include <QJsonDocument>
#include <QUuid>

namespace kivra {

namespace {

constexpr char formContentType[] = "application/x-www-form-urlencoded; charset=utf-8";

// What stays as it is, besides letters, digits and "-._~". A field holds no "&", "=" or "+": with them a value could
// cut itself short or add a field.
constexpr char hostAllowed[] = "!$&'()*+,;=:[]";
constexpr char fieldAllowed[] = "!$'()*,;:@/?";

QByteArray textOf(const QJsonValue &value)
{
    // A string is taken without the quotes that JSON would put around it.
    return value.isString() ? value.toString().toUtf8() : json::serialize(value);
}

// First of two passes; joinFields makes the second. "a b" becomes "a%20b" here and "a%2520b"
// there, while "&" passes untouched here and ends up as "%26".
QByteArray hostEncodedTextOf(const QJsonValue &value)
{
    return textOf(value).toPercentEncoding(hostAllowed);
}

QByteArray joinFields(const QJsonObject &parameters, QByteArray (*valueText)(const QJsonValue &))
{
    QByteArrayList fields;
    // QJsonObject iterates its keys in sorted order, so the same parameters give the same text.
    for (auto entry = parameters.begin(); entry != parameters.end(); ++entry) {
        fields << entry.key().toUtf8().toPercentEncoding(fieldAllowed) + '=' +
                      valueText(entry.value()).toPercentEncoding(fieldAllowed);
    }
    return fields.join('&');
}

void requireURL(const HTTPRequest &request)
{
    if (request.url.isEmpty())
        throw NetworkError{{}, NetworkErrorKind::missingURL};
}

void requireWritableAsJson(const QJsonObject &parameters)
{
    try {
        // Called only for what it throws; the result is dropped.
        parameterDictionary(parameters);
    } catch (const json::Error &) {
        throw NetworkError{{}, NetworkErrorKind::encodingFailed};
    }
}

// Escapes what would end the quoted name or its header line: the name a"b becomes "a%22b".
QByteArray quoted(const QString &name)
{
    return '"' + name.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

QByteArray partTypeOf(const QString &fileName)
{
    const std::optional<FormDataFileType> type = formDataFileTypeOf(fileName);
    if (type == FormDataFileType::png)
        return "image/png";
    if (type == FormDataFileType::jpg || type == FormDataFileType::jpeg)
        return "image/jpeg";
    if (type == FormDataFileType::pdf)
        return "application/pdf";
    return {};
}

/// The parts for one key, each with its headers but without its boundary line.
QByteArrayList partsFor(const QString &key, const QJsonValue &value)
{
    const QByteArray disposition = "Content-Disposition: form-data; name=" + quoted(key);
    if (!value.isArray())
        return {disposition + "\r\n\r\n" + textOf(value)};

    QByteArrayList parts;
    const auto files = json::decode<json::Lenient<QList<FormDataFileModel>>>(value);
    for (const FormDataFileModel &file : files.value_or(QList<FormDataFileModel>())) {
        parts << disposition + "; filename=" + quoted(file.name) + "\r\nContent-Type: " + partTypeOf(file.name) +
                     "\r\n\r\n" + file.data;
    }
    return parts;
}

/// "boundary", unless a part holds that as a delimiter and would be cut there.
QByteArray boundaryFor(const QByteArrayList &parts)
{
    QByteArray boundary = "boundary";
    // Checked again for each new boundary, since that must not occur in a part either.
    while (std::ranges::any_of(parts, [&](const QByteArray &part) { return part.contains("--" + boundary); }))
        boundary = "boundary" + QUuid::createUuid().toByteArray(QUuid::Id128);
    return boundary;
}

}  // namespace

void URLParameterEncoder::encode(HTTPRequest &request, const QJsonObject &parameters)
{
    requireURL(request);
    // The text is already encoded, and strict mode takes it as it stands.
    if (!parameters.isEmpty())
        request.url.setQuery(QString::fromLatin1(joinFields(parameters, hostEncodedTextOf)), QUrl::StrictMode);
    request.setHeader("Content-Type", formContentType);
}

void URLBodyEncoder::encode(HTTPRequest &request, const QJsonObject &parameters)
{
    requireURL(request);
    // textOf leaves the escaping to joinFields, so form values are encoded once, unlike those of a
    // query.
    if (!parameters.isEmpty())
        request.body = joinFields(parameters, textOf);
    request.setHeader("Content-Type", formContentType);
}

void JSONBodyEncoder::encode(HTTPRequest &request, const QJsonObject &parameters)
{
    requireWritableAsJson(parameters);
    request.body = QJsonDocument(parameters).toJson(QJsonDocument::Indented);
    request.setHeader("Content-Type", "application/json");
}

void FormDataEncoder::encode(HTTPRequest &request, const QJsonObject &parameters)
{
    requireWritableAsJson(parameters);
    QByteArrayList parts;
    for (auto entry = parameters.begin(); entry != parameters.end(); ++entry)
        parts << partsFor(entry.key(), entry.value());

    // Chosen only now, because it must be compared with the finished parts.
    const QByteArray boundary = boundaryFor(parts);
    QByteArray body;
    for (const QByteArray &part : parts)
        body.append("--" + boundary + "\r\n").append(part).append("\r\n");
    // With no parts the body is this closing line alone.
    request.body = body.append("--" + boundary + "--\r\n");
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
}

}  // namespace kivra
