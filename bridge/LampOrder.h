#pragma once

#include <QStringList>

#include <optional>

// The lamp number a key of the bridge's lamp list names, read as a decimal integer.
std::optional<qint64> lampNumber(const QString& key);

// Keys by lamp number as an integer, keys that are no number after them in text order; so a
// lamp added with a higher number moves no lamp already listed, and stored indexes stay valid.
QStringList keysInLampOrder(QStringList keys);
