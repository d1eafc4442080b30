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

struct BankReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    std::chrono::milliseconds delay{0};
    bool cutShort = false;                 ///< The connection closes after the headers.
    std::chrono::milliseconds trickle{0};  ///< When set, a pause before each byte of the body.
};

}  // namespace kivra::bank
