#pragma once

#include "FilePermissionsBind.h"

#include <QByteArray>
#include <QMetaType>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What may stand where the program keeps a file, other than a regular file it can read. Each is
// unreadable to the program, and none can be copied: it has to be moved out of the way whole.
enum class PathObstacle { NamedPipe, Folder, NoReadPermission, LinkToNothing, LinkInALoop, LinkToDevice, Oversized };
Q_DECLARE_METATYPE(PathObstacle)

// The columns "file" (each of `files`) and "obstacle" (each obstacle), one row for every pair.
void addPathObstacleRows(const QStringList& files);

// Places `obstacle` at `path`, making its folder when missing; the oversized file is a sparse one of
// `bound` + 1 bytes. False when it cannot be made.
bool placePathObstacle(PathObstacle obstacle, const QString& path, qint64 bound);

// The entry at `path` itself, links not followed: its device and inode, which a rename keeps and a
// copy or a new file does not. Empty when nothing is there.
QByteArray entryIdentity(const QString& path);

// One row of a table that addPathObstacleRows made, set up for the test: its obstacle placed in
// `folder` beside an earlier aside "<path>.unreadable" that is a link to nothing, and the file
// permissions binding root as well while it lives (root reads a file that has no read permission).
// The load it is for should move the obstacle aside whole, to "<path>.unreadable-2".
class PathObstacleRow {
public:
    PathObstacleRow(const QString& folder, qint64 bound);

    QString file() const { return m_file; }
    bool placed() const { return !m_identity.isEmpty(); }
    // False for the row without read permission where root's capabilities cannot be dropped.
    bool permissionsBind() const;
    // The load's log line that tells where the obstacle went.
    QRegularExpression movedAsideLogLine() const;
    // Whether the obstacle itself, not a copy, is now aside, and the earlier aside still there.
    bool movedAside() const;

private:
    QString earlierAside() const;

    FilePermissionsBind m_permissions;
    QString m_file;
    PathObstacle m_obstacle;
    QString m_path;
    QByteArray m_identity;
    QByteArray m_earlierAside;
};
