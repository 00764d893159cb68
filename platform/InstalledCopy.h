#pragma once

#include <QString>

// The program as `cmake --install` lays it out under a prefix: PREFIX/bin/lumetta, its launcher
// entry PREFIX/share/applications/lumetta.desktop and its documents PREFIX/share/doc/lumetta/. A
// prefix holding both the program and the launcher entry is an installed copy. The running
// program's own prefix is asked first, then the desktop's data folders in the order the desktop
// reads them ($XDG_DATA_HOME, then $XDG_DATA_DIRS), so a copy started from a build folder finds
// the one the applications menu starts.
namespace InstalledCopy {

// The installed program, or the running one when no installed copy is found.
QString program();

// The document `name` ("README.md") of the first installed copy that has it; empty when none has.
QString document(const QString& name);

} // namespace InstalledCopy
