/*
 * Splits a form body into its parts and gives nothing at all as soon as one piece breaks the
 * expected form. parseMultipart() takes the boundary from the header, checks both ends of the body
 * and cuts between delimiters; partOf() then reads each cut's headers and data.
 */
#include "bank/multipart.h"

namespace kivra::bank {

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

/// The text between the quotes after `key=`, or nothing.
std::optional<QString> quotedValue(const QByteArray &line, const QByteArray &key)
{
    const qsizetype start = line.indexOf(key + "=\"");
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + key.size() + 2;
    const qsizetype end = line.indexOf('"', from);
    if (end < 0)
        return std::nullopt;
    return QString::fromUtf8(line.mid(from, end - from));
}

std::optional<FormPart> partOf(const QByteArray &raw)
{
    const qsizetype headersEnd = raw.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return std::nullopt;
    FormPart part;
    for (const QByteArray &line : raw.left(headersEnd).split('\n')) {
        const QByteArray header = line.trimmed();
        if (header.startsWith("Content-Disposition: form-data;")) {
            // The leading space keeps the search from matching the tail of `filename="`.
            const std::optional<QString> name = quotedValue(header, " name");
            if (!name)
                return std::nullopt;
            part.name = *name;
            part.fileName = quotedValue(header, "; filename");
        } else if (line.startsWith("Content-Type:")) {
            part.hasContentType = true;
            part.contentType = line.mid(sizeof("Content-Type:") - 1).trimmed();
        } else if (!header.isEmpty()) {
            // Any header but the two above rejects the part, and with it the whole body.
            return std::nullopt;
        }
    }
    part.data = raw.mid(headersEnd + 4);
    return part;
}

}  // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray &body, const QByteArray &contentTypeHeader)
{
    const QByteArray marker = "boundary=";
    const qsizetype at = contentTypeHeader.indexOf(marker);
    if (!contentTypeHeader.startsWith("multipart/form-data;") || at < 0)
        return std::nullopt;
    const QByteArray delimiter = "--" + contentTypeHeader.mid(at + marker.size()).trimmed();

    if (!body.startsWith(delimiter + crlf) || !body.endsWith(delimiter + "--" + crlf))
        return std::nullopt;
    QList<FormPart> parts;
    qsizetype from = delimiter.size() + crlf.size();
    // Where the closing delimiter starts. With no part between the two delimiters, `from` equals
    // it at once and the list is empty.
    const qsizetype end = body.size() - delimiter.size() - 2 - crlf.size();
    while (from < end) {
        const qsizetype next = body.indexOf(crlf + delimiter, from);
        if (next < 0)
            return std::nullopt;
        const std::optional<FormPart> part = partOf(body.mid(from, next - from));
        if (!part)
            return std::nullopt;
        parts.append(*part);
        // Skips the delimiter and the two bytes behind it: a line end between parts, or the
        // closing "--". After the last part that lands past `end`: with the delimiter "--b" and 10
        // bytes of part, 22 against 17.
        from = next + crlf.size() + delimiter.size() + crlf.size();
    }
    return parts;
}

}  // namespace kivra::bank
