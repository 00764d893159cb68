#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of `bytes` when they are valid UTF-8, nothing otherwise.
std::optional<QString> decodedUtf8(const QByteArray& bytes);
