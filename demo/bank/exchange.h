#pragma once

// One request as the bank sees it and the answer it gives, apart from the transport that carries them.

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace kivra::bank {

using Items = QList<std::pair<QString, QString>>;

struct BankRequest {
    QByteArray method;
    QByteArray path;  ///< Without the query, as sent.
    QByteArray query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;

    /// The library writes query values percent-encoded twice, as the bank's services expect; a form body once.
    Items queryItems() const;
    Items formItems() const;

    /// The first value of that name, or nothing.
    static std::optional<QString> valueOf(const Items &items, const QString &name);
};

/// A body too long to hold: `head`, then `repeated` `count` times, then `tail`, sent as it goes, and encoded as
/// `encoding` says ("gzip"), when it is not empty.
struct LongBody {
    QByteArray head;
    QByteArray repeated;
    qint64 count = 0;
    QByteArray tail;
    QByteArray encoding;

    /// A gzip stream of `repeated` `count` times between `head` and `tail`, built from one compressed copy of it.
    static LongBody gzip(const QByteArray &head, const QByteArray &repeated, qint64 count, const QByteArray &tail);

    /// The length of what it stands for, once decoded.
    qint64 decodedSize = 0;
};

struct BankReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    std::chrono::milliseconds delay{0};
    bool cutShort = false;                             ///< The connection closes after the headers.
    std::chrono::milliseconds trickle{0};              ///< When set, a pause before each byte of the body.
    std::optional<LongBody> longBody;                  ///< In place of the body.
    QList<std::pair<QByteArray, QByteArray>> headers;  ///< Beside the usual ones, such as "Set-Cookie".
};

}  // namespace kivra::bank
