#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <variant>

namespace kivra {

/// Where a page comes from: an address, empty when there is none, or the HTML itself.
using WebLoadType = std::variant<QUrl, QString>;

/// A page and its measured size.
struct MockWebInfo {
    WebLoadType loadType;
    QSizeF size{0, 0};

    bool operator==(const MockWebInfo &) const = default;
};

}  // namespace kivra
