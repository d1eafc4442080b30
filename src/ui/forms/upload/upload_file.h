#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kivra {

/// One attachment of the document form: a file ready to upload, or one that was refused, with the reason.
struct UploadFile {
    std::optional<QByteArray> data;  ///< Absent when the file could not be read or prepared.
    QString fileName;
    std::optional<QString> errorMsg;  ///< Why it cannot be uploaded; absent for a good file.

    bool operator==(const UploadFile &) const = default;
};

/// Makes a picked file ready to upload: PNG, JPEG and PDF as they are, HEIC as JPEG, and an image above the limit
/// shrunk until it fits. Pure work, for another thread. `screenWidth` is in points; images are drawn at three pixels a
/// point, so that a photographed document stays readable.
UploadFile prepareUpload(const std::optional<QByteArray> &data, const QString &fileName, int maxMegabytes,
                         int screenWidth);

/// The name with its extension, and only its extension, replaced.
QString withExtension(const QString &fileName, const QString &extension);

/// A name for a photo taken now, as "yyyyMMddHHmmss.jpg".
QString cameraFileName();

}  // namespace kivra
