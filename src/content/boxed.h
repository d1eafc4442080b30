#pragma once

#include "base/json.h"

#include <memory>
#include <optional>

namespace kivra {

/// An optional value that is large and seldom there. It is held on the heap, and copies share it until one is changed.
template <class T>
class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullopt_t) {}
    Boxed(T value) : m_value(std::make_shared<T>(std::move(value))) {}

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }

    const T &operator*() const { return *m_value; }
    const T *operator->() const { return m_value.get(); }

    /// The value, for changing. An empty box gets a default one.
    T &edit()
    {
        if (m_value.use_count() != 1)
            m_value = m_value ? std::make_shared<T>(*m_value) : std::make_shared<T>();
        return *m_value;
    }

private:
    std::shared_ptr<T> m_value;
};

template <class T>
struct json::Codec<Boxed<T>> {
    static Boxed<T> decode(const QJsonValue &value) { return isAbsent(value) ? Boxed<T>() : json::decode<T>(value); }
    static QJsonValue encode(const Boxed<T> &box)
    {
        return box ? json::encode(*box) : QJsonValue(QJsonValue::Undefined);
    }
};

}  // namespace kivra
