/*
 * Builds data-driven test rows of files and obstacles, and places each obstacle on disk.
 * addPathObstacleRows pairs every file with every obstacle. PathObstacleRow fetches its row,
 * places a dangling link at "<path>.unreadable", then places the obstacle. It records both
 * entries' device and inode with entryIdentity, so movedAside can tell a rename from a copy.
 */
#include "PathObstacles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Row names read "FILE, OBSTACLE"; two files give fourteen rows.
void addPathObstacleRows(const QStringList& files) {
    QTest::addColumn<QString>("file");
    QTest::addColumn<PathObstacle>("obstacle");
    const std::pair<const char*, PathObstacle> obstacles[]{{"named pipe", PathObstacle::NamedPipe},
                                                           {"folder", PathObstacle::Folder},
                                                           {"no read permission", PathObstacle::NoReadPermission},
                                                           {"link to nothing", PathObstacle::LinkToNothing},
                                                           {"link to itself", PathObstacle::LinkInALoop},
                                                           {"link to /dev/zero", PathObstacle::LinkToDevice},
                                                           {"one byte over the bound", PathObstacle::Oversized}};
    for (const QString& file : files) {
        for (const auto& [name, obstacle] : obstacles)
            QTest::addRow("%s, %s", qPrintable(file), name) << file << obstacle;
    }
}

bool placePathObstacle(PathObstacle obstacle, const QString& path, qint64 bound) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The POSIX calls below take the path in the file-system encoding.
    const QByteArray name = QFile::encodeName(path);
    switch (obstacle) {
    case PathObstacle::NamedPipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case PathObstacle::Folder:
        return QDir().mkdir(path);
    case PathObstacle::NoReadPermission: {
        QFile file(path);
        // The file gets content, then loses every permission bit, so only a process that ignores
        // permissions can read it.
        return file.open(QIODevice::WriteOnly) && file.write("kept, though nobody may read it") > 0 &&
               file.setPermissions(QFileDevice::Permissions());
    }
    case PathObstacle::LinkToNothing:
        // Nothing is ever made at "<path>.gone", so the link dangles.
        return ::symlink(QFile::encodeName(path + QStringLiteral(".gone")).constData(), name.constData()) == 0;
    case PathObstacle::LinkInALoop:
        // A relative target naming the link itself resolves back to the link, so following it
        // loops.
        return ::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(), name.constData()) == 0;
    case PathObstacle::LinkToDevice:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case PathObstacle::Oversized: {
        QFile file(path);
        // A bound of 1024 gives a 1025-byte file.
        return file.open(QIODevice::WriteOnly) && file.resize(bound + 1);
    }
    }
    // Reached only for a value outside the enumeration.
    return false;
}

QByteArray entryIdentity(const QString& path) {
    // lstat identifies a link itself rather than its target, so a dangling or looping link still
    // has an identity.
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return QByteArray();
    // The form is "DEV:INODE".
    return QByteArray::number(quint64(entry.st_dev)) + ':' + QByteArray::number(quint64(entry.st_ino));
}

PathObstacleRow::PathObstacleRow(const QString& folder, qint64 bound) {
    QFETCH(QString, file);
    QFETCH(PathObstacle, obstacle);
    m_file = file;
    m_obstacle = obstacle;
    m_path = folder + u'/' + file;
    // The earlier aside goes first. If it cannot be made, the obstacle is not placed, both
    // identities stay empty and placed() reports false.
    if (placePathObstacle(PathObstacle::LinkToNothing, earlierAside(), 0) &&
        placePathObstacle(obstacle, m_path, bound)) {
        m_identity = entryIdentity(m_path);
        m_earlierAside = entryIdentity(earlierAside());
    }
}

QString PathObstacleRow::earlierAside() const {
    return m_path + QStringLiteral(".unreadable");
}

bool PathObstacleRow::movedAside() const {
    // Both must hold: the obstacle's own entry is now at ".unreadable-2", and ".unreadable" is
    // untouched, so a load that overwrote the earlier aside fails this.
    return entryIdentity(m_path + QStringLiteral(".unreadable-2")) == m_identity &&
           entryIdentity(earlierAside()) == m_earlierAside;
}

bool PathObstacleRow::permissionsBind() const {
    return m_obstacle != PathObstacle::NoReadPermission || m_permissions.hold();
}

QRegularExpression PathObstacleRow::movedAsideLogLine() const {
    // The path is escaped because it may hold regular-expression characters, and a space must
    // follow the new name.
    return QRegularExpression(QStringLiteral("%1 cannot be read \\(.+\\); kept it as %1\\.unreadable-2 ")
                                  .arg(QRegularExpression::escape(m_path)));
}
