#pragma once

// Reads a multipart/form-data body by hand, as a service would, so that the library's encoder is checked from outside.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kivra::bank {

struct FormPart {
    QString name;                     ///< As written between the quotes, escapes and all.
    std::optional<QString> fileName;  ///< Only for a file part.
    QByteArray contentType;           ///< As written, possibly empty; nothing when the part has no such line.
    bool hasContentType = false;
    QByteArray data;
};

/// The parts of the body, or nothing when it is not well formed for that boundary.
std::optional<QList<FormPart>> parseMultipart(const QByteArray &body, const QByteArray &contentTypeHeader);

}  // namespace kivra::bank
