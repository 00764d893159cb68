#pragma once

#include <QByteArray>
#include <QString>

// Files that may hold the bridge username: readable by the user only, replaced atomically.
// Where a call fails, `failure` (when given) receives the reason in words.
namespace PrivateFile {

// Creates `folder` (and missing parents) when needed and restricts it to the user (0700).
bool makePrivateFolder(const QString& folder, QString* failure = nullptr);

// Writes `data` to `path` through a temporary file and a rename; the file ends up 0600.
// On failure the previous file is left exactly as it was, and the reason is logged.
bool writeAtomically(const QString& path, const QByteArray& data, QString* failure = nullptr);

// Whether anything is at `path`, a link to nothing included.
bool entryExists(const QString& path);

// Renames whatever is at `path` (a file, a folder, a named pipe, a link as it is) to a free name
// beside it ("<path>.unreadable", then "-2", "-3" …; a link to nothing there counts as taken) and
// returns that name; null when it cannot be moved. Nothing is ever copied, and no name is taken
// over, so nothing waits and any kind moves whole.
QString keepAside(const QString& path, QString* failure = nullptr);

} // namespace PrivateFile
