/*
 * Turns methods and records into what a request carries, and turns a reply's bytes into text. A
 * request type's task() gets here through dictionary(); a json::Error thrown on the way makes it
 * fall back to a call without parameters. The functions share no state.
 */
#include "net/request.h"

#include <array>
#include <cmath>

namespace kivra {

namespace {

/// In the order of HTTPMethod.
constexpr std::array methodNames{"GET", "POST", "PUT", "PATCH", "DELETE"};

/// Qt would write any other number as null, without a word.
bool hasOnlyFiniteNumbers(const QJsonValue &value)
{
    const auto holdsForAll = [](const auto &values) {
        return std::all_of(values.begin(), values.end(), hasOnlyFiniteNumbers);
    };
    if (value.isObject())
        return holdsForAll(value.toObject());
    if (value.isArray())
        return holdsForAll(value.toArray());
    return std::isfinite(value.toDouble());
}

}  // namespace

QString rawValue(HTTPMethod method)
{
    return methodNames.at(static_cast<size_t>(method));
}

std::optional<HTTPMethod> httpMethodFromRawValue(const QString &text)
{
    // The match is exact: "PUT" gives put, "put" gives nothing.
    for (size_t index = 0; index < methodNames.size(); ++index) {
        if (text == QLatin1String(methodNames[index]))
            return static_cast<HTTPMethod>(index);
    }
    return std::nullopt;
}

QJsonObject parameterDictionary(const QJsonValue &value)
{
    if (!hasOnlyFiniteNumbers(value))
        throw json::Error("a number is not finite");
    return json::objectOf(value);
}

void logDecodeFailure(const char *responseName, const json::Error &error)
{
    console::log(QString("Failed to decode %1 json, error %2").arg(responseName, error.message()));
}

QString replyText(const char *responseName, const QByteArray &data)
{
    // Tested first, because fromUtf8() puts replacement characters in place of bad bytes and
    // reports nothing.
    if (data.isValidUtf8())
        return QString::fromUtf8(data);
    console::log(QString("Failed to decode %1 json").arg(responseName));
    return {};
}

}  // namespace kivra
