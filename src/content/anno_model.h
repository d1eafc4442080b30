#pragma once

#include "base/json.h"

#include <QSizeF>

namespace kivra {

/// A size travels as a list: width, then height.
template <>
struct json::Codec<QSizeF> {
    static QSizeF decode(const QJsonValue &value);
    static QJsonValue encode(const QSizeF &size) { return QJsonArray{size.width(), size.height()}; }
};

/// The collapsible note under a card or a message.
struct AnnoModel {
    QString title;
    QString content;
    bool isOpen = false;
    bool useHtml = false;
    QSizeF size{0, 0};  ///< Of the content, once it has been measured.
    KIVRA_JSON(title, content, isOpen, useHtml, size)

    bool operator==(const AnnoModel &) const = default;
};

}  // namespace kivra
