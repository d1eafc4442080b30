/*
 * Splits a request's query or form body into decoded name and value pairs, finds headers and items
 * by name, and builds gzip bodies that can stand for far more data than is held in memory. Both
 * item readers share one parser and differ only in how often they undo the percent-encoding. The
 * gzip builder compresses each part once, then works out the trailer for the full repeated length.
 */
#include "bank/exchange.h"

#include <QUrl>

#include <zlib.h>

namespace kivra::bank {

namespace {

QString decoded(QByteArray text, int times)
{
    for (int time = 0; time < times; ++time)
        text = QByteArray::fromPercentEncoding(text);
    return QString::fromUtf8(text);
}

Items itemsOf(const QByteArray &text, int times)
{
    Items items;
    // The split comes before the decoding, so an encoded separator stays inside its value: in a
    // query, "a=1%2526b" becomes "1%26b" and then "1&b", still one item.
    for (const QByteArray &field : text.split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.indexOf('=');
        // Only the first equals sign divides: "a=b=c" gives "a" and "b=c", while a bare "a" gets
        // an empty value.
        const QByteArray name = equals < 0 ? field : field.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : field.mid(equals + 1);
        items.append({decoded(name, times), decoded(value, times)});
    }
    return items;
}

}  // namespace

QByteArray BankRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // An absent header and an empty one look the same to the caller; valueOf() tells them apart
    // for items.
    return {};
}

Items BankRequest::queryItems() const
{
    return itemsOf(query, 2);
}

Items BankRequest::formItems() const
{
    return itemsOf(body, 1);
}

std::optional<QString> BankRequest::valueOf(const Items &items, const QString &name)
{
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

LongBody LongBody::gzip(const QByteArray &head, const QByteArray &repeated, qint64 count, const QByteArray &tail)
{
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 asks for a gzip header and trailer instead of zlib's
    // own.
    constexpr int gzipWindow = 15 + 16;
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindow, 8, Z_DEFAULT_STRATEGY);
    // A full flush ends each part on a byte and forgets what came before, so the repeated part's compressed bytes
    // decode alike wherever they stand.
    const auto compress = [&stream](const QByteArray &input, int flush) {
        QByteArray output(int(deflateBound(&stream, uLong(input.size())) + 64), Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
        stream.avail_in = uInt(input.size());
        stream.next_out = reinterpret_cast<Bytef *>(output.data());
        stream.avail_out = uInt(output.size());
        deflate(&stream, flush);
        output.truncate(output.size() - stream.avail_out);
        return output;
    };
    // The three parts share one stream, so they must be compressed in this order; braces evaluate
    // their initialisers from left to right.
    LongBody body{.head = compress(head, Z_FULL_FLUSH),
                  .repeated = compress(repeated, Z_FULL_FLUSH),
                  .count = count,
                  .tail = compress(tail, Z_FINISH),
                  .encoding = "gzip"};
    deflateEnd(&stream);

    // The trailer counted the repeated part once; it holds the checksum and length of the whole.
    const auto checksum = [](const QByteArray &bytes) {
        return crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size()));
    };
    uLong whole = checksum(head);
    const uLong once = checksum(repeated);
    // Combining needs only the checksums and the length, so the repeated bytes are not read again.
    for (qint64 time = 0; time < count; ++time)
        whole = crc32_combine(whole, once, repeated.size());
    whole = crc32_combine(whole, checksum(tail), tail.size());
    body.decodedSize = head.size() + repeated.size() * count + tail.size();
    // Gzip keeps the length modulo 2^32, so a longer body wraps here while decodedSize keeps the
    // full figure.
    const auto length = quint32(body.decodedSize);
    // The last eight bytes are the trailer, checksum then length, each with its lowest byte first.
    body.tail.chop(8);
    for (const quint32 value : {quint32(whole), length}) {
        for (int shift = 0; shift < 32; shift += 8)
            body.tail.append(char((value >> shift) & 0xff));
    }
    return body;
}

}  // namespace kivra::bank
