#pragma once

#include "base/json.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace kivra {

/// A bounded in-memory store whose entries expire. Age is looked at only on lookup; a full cache drops the entry
/// that was used longest ago.
template <class Key, class Value>
class Cache {
public:
    using DateProvider = std::function<QDateTime()>;
    static constexpr std::chrono::seconds defaultLifetime{43200};
    static constexpr qsizetype defaultMaximumEntryCount = 50;

    struct Entry {
        Key key;
        Value value;
        double expirationDate = 0;  ///< In seconds since 2001, as saved histories have it.
        KIVRA_JSON(key, value, expirationDate)
    };

    Cache() = default;
    explicit Cache(DateProvider dateProvider, std::chrono::seconds entryLifetime = defaultLifetime,
                   qsizetype maximumEntryCount = defaultMaximumEntryCount)
        : m_dateProvider(std::move(dateProvider)),
          m_entryLifetime(entryLifetime),
          m_maximumEntryCount(maximumEntryCount)
    {}

    void insert(Value value, const Key &key)
    {
        insert(Entry{key, std::move(value), now() + static_cast<double>(m_entryLifetime.count())});
    }

    /// Bounds what the entries cost together, as `cost` counts it, beside their count. The latest entry is kept
    /// whatever it costs.
    void setCostLimit(qint64 most, std::function<qint64(const Value &)> cost)
    {
        m_maximumCost = most;
        m_cost = std::move(cost);
    }

    void insert(Entry entry)
    {
        removeValue(entry.key);
        m_entries.append(std::move(entry));
        if (m_entries.size() > m_maximumEntryCount)
            m_entries.removeFirst();
        if (!m_cost)
            return;
        qint64 total = 0;
        for (const Entry &kept : std::as_const(m_entries))
            total += m_cost(kept.value);
        while (total > m_maximumCost && m_entries.size() > 1)
            total -= m_cost(m_entries.takeFirst().value);
    }

    std::optional<Value> value(const Key &key)
    {
        const auto found = std::ranges::find(m_entries, key, &Entry::key);
        if (found == m_entries.end())
            return std::nullopt;
        if (now() >= found->expirationDate) {
            m_entries.erase(found);
            return std::nullopt;
        }
        std::rotate(found, found + 1, m_entries.end());
        return m_entries.last().value;
    }

    void removeValue(const Key &key)
    {
        m_entries.removeIf([&](const Entry &entry) { return entry.key == key; });
    }

    void removeAllValue() { m_entries.clear(); }

    QList<Entry> liveEntries() const
    {
        QList<Entry> live = m_entries;
        live.removeIf([this](const Entry &entry) { return now() >= entry.expirationDate; });
        return live;
    }

private:
    double now() const
    {
        constexpr qint64 epoch2001 = 978'307'200'000;
        return static_cast<double>(m_dateProvider().toMSecsSinceEpoch() - epoch2001) / 1000;
    }

    DateProvider m_dateProvider = &QDateTime::currentDateTimeUtc;
    std::chrono::seconds m_entryLifetime = defaultLifetime;
    qsizetype m_maximumEntryCount = defaultMaximumEntryCount;
    qint64 m_maximumCost = 0;
    std::function<qint64(const Value &)> m_cost;  ///< None: only the count is bounded.
    QList<Entry> m_entries;                       ///< Few enough to search; the one used last comes last.
};

/// A cache travels as the list of its live entries, and comes back with the default settings.
template <class Key, class Value>
struct json::Codec<Cache<Key, Value>> {
    using Entries = QList<typename Cache<Key, Value>::Entry>;

    static Cache<Key, Value> decode(const QJsonValue &value)
    {
        Cache<Key, Value> cache;
        for (auto &entry : json::decode<Entries>(value))
            cache.insert(std::move(entry));
        return cache;
    }
    static QJsonValue encode(const Cache<Key, Value> &cache) { return json::encode(cache.liveEntries()); }
};

}  // namespace kivra
