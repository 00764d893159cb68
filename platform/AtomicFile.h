#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Replaces a file in one step: the new bytes go to a temporary file beside it, are written out in
// full and flushed to the disk, and only then take the file's name. When any of that fails (a full
// disk among others) the old file stays exactly as it was, and the reason is logged and, when
// `failure` is given, put there in words.
namespace AtomicFile {

// `permissions`, when given, are set on the new file before its first byte is written.
bool replace(const QString& path, const QByteArray& data,
             std::optional<QFileDevice::Permissions> permissions = std::nullopt, QString* failure = nullptr);

} // namespace AtomicFile
