#pragma once

#include <QByteArray>
#include <QString>

// Files that may hold the bridge username: readable by the user only, replaced atomically.
namespace PrivateFile {

// Creates `folder` (and missing parents) when needed and restricts it to the user (0700).
bool makePrivateFolder(const QString& folder);

// Writes `data` to `path` through a temporary file and a rename; the file ends up 0600.
// On failure the previous file is left exactly as it was.
bool writeAtomically(const QString& path, const QByteArray& data);

// Renames `path` to a free name beside it ("<path>.unreadable", then "-2", "-3" …) and returns
// that name; null when the rename failed.
QString keepAside(const QString& path);

// Like keepAside, but copies: `path` itself stays as it is.
QString copyAside(const QString& path);

} // namespace PrivateFile
