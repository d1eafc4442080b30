#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace kivra {

enum class NetworkErrorKind {
    parametersNil,
    encodingFailed,
    missingURL,
    taskNil,
    parseError,
    timeout,
    authenticationError,
    badRequest,
    outdated,
    failed,
    noData,
    unableToDecode,
};

/// The kind's message text.
QString rawValue(NetworkErrorKind kind);
std::optional<NetworkErrorKind> networkErrorKindFromRawValue(const QString &text);

/// What a time-out's message contains, in every locale. Time-outs have no kind: this is how they are recognised.
inline constexpr char timeoutDescription[] = "要求逾時";

/// The one error of the service client. A request that got no HTTP response has a message and no kind.
struct NetworkError {
    QString message;
    std::optional<NetworkErrorKind> errorKind;

    /// The kind's text and the message, for the console.
    QString description() const;

    bool operator==(const NetworkError &) const = default;
};

/// How a service call ended: with its output or with an error, never both.
template <class Output>
class Result {
public:
    Result(Output output) : m_value(std::move(output)) {}
    Result(NetworkError error) : m_value(std::move(error)) {}

    explicit operator bool() const { return m_value.index() == 0; }
    const Output &operator*() const { return std::get<Output>(m_value); }
    const Output *operator->() const { return &**this; }
    const NetworkError &error() const { return std::get<NetworkError>(m_value); }

private:
    std::variant<Output, NetworkError> m_value;
};

}  // namespace kivra
