#pragma once

#include <QString>

// A small tmpfs of the test's own, mounted in a private mount namespace, that a test fills to the
// last byte: a full disk without touching the machine's. prepare() has to run before any thread
// starts (first thing in main), since a user namespace cannot be entered later.
namespace FullTmpfs {

// Enters a private mount namespace (inside a user namespace of its own when not root) and mounts
// a tmpfs of `bytes` at a fresh folder. False where the system allows neither; why() then says so.
bool prepare(qint64 bytes);
QString why();
QString path();

// Takes every free byte with a filler file; true once writing fails with ENOSPC.
bool fill();
// Removes the filler, and with clear() everything else on it too.
void drain();
void clear();

} // namespace FullTmpfs
