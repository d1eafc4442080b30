/*
 * Maps error kinds to fixed texts and back through one table indexed by the enum's value, and
 * builds an error's console text from them.
 */
#include "net/network_error.h"

#include <algorithm>
#include <array>

namespace kivra {

namespace {

/// In the order of NetworkErrorKind.
constexpr std::array kindTexts{
    "Parameters is nil.",
    "Parameter encoding failed.",
    "URL is nil.",
    "Task is nil.",
    "Parse data failed.",
    "Request Time out",
    "You need to be authenticated first.",
    "Bad request",
    "The url you requested is outdated.",
    "Network request failed.",
    "Response returned with no data to decode.",
    "We could not decode the response.",
};

}  // namespace

QString rawValue(NetworkErrorKind kind)
{
    return kindTexts.at(static_cast<size_t>(kind));
}

std::optional<NetworkErrorKind> networkErrorKindFromRawValue(const QString &text)
{
    // Compares the whole text, case included; the distance from the start is the kind's value.
    const auto *found = std::find(kindTexts.begin(), kindTexts.end(), text);
    if (found == kindTexts.end())
        return std::nullopt;
    return static_cast<NetworkErrorKind>(found - kindTexts.begin());
}

QString NetworkError::description() const
{
    // Trimming drops the joining space when the message is empty: "URL is nil. " becomes "URL is
    // nil.".
    return errorKind ? (rawValue(*errorKind) + ' ' + message).trimmed() : message;
}

}  // namespace kivra
