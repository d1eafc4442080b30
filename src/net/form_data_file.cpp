/*
 * Turns a file name into its upload type by lower-casing what follows the last dot of its last
 * path component.
 */
#include "net/form_data_file.h"

#include <QStringList>

namespace kivra {

std::optional<FormDataFileType> formDataFileTypeFromRawValue(const QString &text)
{
    // The list keeps the enumerators' order, because the index is cast: "heic", at 3, becomes
    // FormDataFileType::heic.
    const qsizetype index = QStringList{"png", "jpg", "jpeg", "heic", "pdf"}.indexOf(text);
    return index < 0 ? std::nullopt : std::optional(static_cast<FormDataFileType>(index));
}

std::optional<FormDataFileType> formDataFileTypeOf(const QString &fileName)
{
    const QString lastComponent = fileName.section('/', -1);
    if (!lastComponent.contains('.'))
        return std::nullopt;
    return formDataFileTypeFromRawValue(lastComponent.section('.', -1).toLower());
}

}  // namespace kivra
