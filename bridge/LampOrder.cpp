#include "bridge/LampOrder.h"

#include <algorithm>
#include <tuple>

std::optional<qint64> lampNumber(const QString& key) {
    bool ok = false;
    const qint64 number = key.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QStringList keysInLampOrder(QStringList keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const auto numberA = lampNumber(a);
        const auto numberB = lampNumber(b);
        // No number sorts after every number; equal numbers ("1", "01") fall back to text order.
        return std::make_tuple(!numberA, numberA.value_or(0), a) < std::make_tuple(!numberB, numberB.value_or(0), b);
    });
    return keys;
}
