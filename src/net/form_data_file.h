#pragma once

#include "base/json.h"

namespace kivra {

/// One file to upload.
struct FormDataFileModel {
    QByteArray data;
    QString name;  ///< Its extension decides the type of its part.
    KIVRA_JSON(data, name)

    bool operator==(const FormDataFileModel &) const = default;
};

/// The file types that may be uploaded.
enum class FormDataFileType { png, jpg, jpeg, heic, pdf };

/// The type with exactly this lower-case name.
std::optional<FormDataFileType> formDataFileTypeFromRawValue(const QString &text);

/// The type that a file name's extension stands for, in either case.
std::optional<FormDataFileType> formDataFileTypeOf(const QString &fileName);

}  // namespace kivra
