/*
 * Holds an optional value behind an owning pointer, where null is the one mark of absence that
 * construction, assignment, comparison and the codec share. Copying allocates again and duplicates
 * the value, while moving hands over the pointer. Reading a record decodes into a temporary that
 * is then moved into the member. Writing skips an absent member through the `isOptional` flag,
 * before its codec is asked.
 */
#pragma once

#include "base/json.h"

#include <concepts>
#include <memory>
#include <optional>

namespace kivra {

/// An optional value that most records lack. It works as `std::optional<T>` does, but takes one pointer where
/// the value is absent, and holds the value on the heap where it is there: a record of a hundred such members, of which
/// a message fills four, then costs a few hundred bytes in place of a few thousand. Copies are copies.
template <class T>
class Seldom {
public:
    using value_type = T;

    Seldom() = default;
    Seldom(std::nullopt_t) {}
    Seldom(const std::optional<T> &value) : m_value(value ? std::make_unique<T>(*value) : nullptr) {}
    // U defaults to T so that a braced list can build the value. The exclusions matter where T
    // accepts nearly anything: an absent optional must give an absent Seldom, not a T made from
    // it.
    template <class U = T>
        requires std::constructible_from<T, U &&> && (!std::same_as<std::remove_cvref_t<U>, Seldom>) &&
                 (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>) &&
                 (!std::same_as<std::remove_cvref_t<U>, std::optional<T>>)
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the constraint leaves copies to their own constructors.
    Seldom(U &&value) : m_value(std::make_unique<T>(std::forward<U>(value)))
    {}
    Seldom(const Seldom &other) : m_value(other ? std::make_unique<T>(*other) : nullptr) {}
    // Leaves the source absent, whereas a moved-from `std::optional` still has a value.
    Seldom(Seldom &&) noexcept = default;
    ~Seldom() = default;

    Seldom &operator=(const Seldom &other)
    {
        // The copy is complete before the old value is released, so a copy that throws leaves this
        // one unchanged.
        if (this != &other)
            m_value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    Seldom &operator=(Seldom &&) noexcept = default;
    Seldom &operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    template <class U = T>
        requires std::constructible_from<T, U &&> && (!std::same_as<std::remove_cvref_t<U>, Seldom>) &&
                 (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>)
    Seldom &operator=(U &&value)
    {
        // Reached only where T can be built from its own optional, as bool can: an optional
        // holding false must store false, not the true of its having a value.
        if constexpr (std::same_as<std::remove_cvref_t<U>, std::optional<T>>)
            m_value = value ? std::make_unique<T>(*value) : nullptr;
        else if (m_value)
            *m_value = std::forward<U>(value);
        else
            m_value = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }

    // The value must be there: unlike `value()`, this does not check.
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    T *operator->() { return m_value.get(); }

    const T &value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    T &value()
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }

    template <class U>
    T value_or(U &&fallback) const
    {
        return m_value ? *m_value : static_cast<T>(std::forward<U>(fallback));
    }

    void reset() { m_value.reset(); }

    template <class... Arguments>
    T &emplace(Arguments &&...arguments)
    {
        // The new value is built before the old one goes, so the arguments may refer to the old
        // one; references to it dangle afterwards.
        m_value = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        return *m_value;
    }

    operator std::optional<T>() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    friend bool operator==(const Seldom &left, const Seldom &right)
    {
        // Two absent values are equal; an absent one differs from a present one, even from 0.
        return left && right ? *left == *right : left.has_value() == right.has_value();
    }
    friend bool operator==(const Seldom &left, std::nullopt_t) { return !left; }
    friend bool operator==(const Seldom &left, const std::optional<T> &right)
    {
        return left && right ? *left == *right : left.has_value() == right.has_value();
    }
    template <class U>
        requires(!std::same_as<U, Seldom> && !std::same_as<U, std::nullopt_t> && !std::same_as<U, std::optional<T>> &&
                 requires(const T &value, const U &other) { value == other; })
    friend bool operator==(const Seldom &left, const U &right)
    {
        // An absent value equals no plain value: an absent `Seldom<int>` == 0 is false.
        return left && *left == right;
    }

private:
    std::unique_ptr<T> m_value;
};

/// The value, or an empty one.
template <class T>
T orEmpty(const Seldom<T> &value)
{
    return value ? *value : T();
}

template <class T>
struct json::Codec<Seldom<T>> {
    static Seldom<T> decode(const QJsonValue &value)
    {
        return isAbsent(value) ? Seldom<T>() : Seldom<T>(json::decode<T>(value));
    }
    static QJsonValue encode(const Seldom<T> &value)
    {
        return value ? json::encode(*value) : QJsonValue(QJsonValue::Undefined);
    }
};

template <class T>
inline constexpr bool json::isOptional<Seldom<T>> = true;

}  // namespace kivra
