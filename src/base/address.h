#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kivra {

/// Whether the address is http or https and names a host: the only kind that Kivra fetches.
bool isWebAddress(const QUrl &url);

/// The text as such an address, or nothing. What is already percent-encoded is not encoded again.
std::optional<QUrl> webAddress(const QString &text);

}  // namespace kivra
