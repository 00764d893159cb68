#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the program keeps (settings, archives, the autostart entry). Only a regular file is
// read, or a link to one; anything else at the path (a folder, a named pipe, a device, a socket, a
// link to nothing), a file that cannot be opened and one longer than its bound are unreadable. The
// open never waits (one of a named pipe would wait for a writer), and no more than the bound is read
// (a link to /dev/zero never ends).
namespace StoredFile {

struct Contents {
    enum class State { Absent, Read, Unreadable };
    State state = State::Absent;
    QByteArray bytes; // when read
    QString reason;   // when unreadable, in words for the log
};

Contents read(const QString& path, qint64 bound);

} // namespace StoredFile
