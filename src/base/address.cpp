/*
 * Lets through only http and https addresses that name a host; text is trimmed before it is
 * parsed.
 */
#include "base/address.h"

namespace kivra {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl url(text.trimmed());
    return isWebAddress(url) ? std::optional(url) : std::nullopt;
}

}  // namespace kivra
