#include "bridge/LampOrder.h"

#include <algorithm>
#include <compare>
#include <tuple>
#include <vector>

std::optional<qint64> lampNumber(const QString& key) {
    bool ok = false;
    const qint64 number = key.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QStringList keysInLampOrder(QStringList keys) {
    // Each key is read as a number once, not at every comparison.
    struct Entry {
        std::optional<qint64> number;
        QString key;
    };
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (QString& key : keys)
        entries.push_back(Entry{lampNumber(key), std::move(key)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // No number sorts after every number; equal numbers ("1", "01") fall back to text order.
        const auto numberOrder =
            std::make_tuple(!a.number, a.number.value_or(0)) <=> std::make_tuple(!b.number, b.number.value_or(0));
        return numberOrder != 0 ? numberOrder < 0 : a.key < b.key;
    });
    for (qsizetype i = 0; i < keys.size(); ++i)
        keys[i] = std::move(entries[size_t(i)].key);
    return keys;
}
