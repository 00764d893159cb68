#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the program keeps (settings, archives, the autostart entry): only a regular file,
// or a link to one, and no more than its bound.
//
// What concerns the entry itself makes it unreadable: anything else at the path (a folder, a named
// pipe, a device, a socket, a link to nothing), a file longer than the bound, one the program may
// not read, a chain of too many links. A device is refused by its type before any open (opening one
// may do something), and the open never waits (one of a named pipe would wait for a writer).
//
// Any other failure belongs to the process or the system at that moment (no descriptors or memory
// left, an input/output error, an interrupted or busy call): the file failed for now, says nothing
// about what it holds, and a later read may well succeed.
namespace StoredFile {

struct Contents {
    enum class State { Absent, Read, Unreadable, FailedForNow };
    State state = State::Absent;
    QByteArray bytes; // when read
    QString reason;   // when unreadable or failed for now, in words for the log
};

Contents read(const QString& path, qint64 bound);

} // namespace StoredFile
