#include "platform/PrivateFile.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace PrivateFile {

namespace {
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

bool makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, ownerOnlyFolder);
}

bool writeAtomically(const QString& path, const QByteArray& data) {
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    return AtomicFile::replace(path, data, ownerOnlyFile);
}

bool entryExists(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

namespace {
QString freeAsideName(const QString& path) {
    QString aside = path + QStringLiteral(".unreadable");
    for (int attempt = 2; entryExists(aside); ++attempt)
        aside = path + QStringLiteral(".unreadable-%1").arg(attempt);
    return aside;
}
} // namespace

// Not QFile::rename: where the rename fails it copies instead, reading what may be a named pipe.
QString keepAside(const QString& path) {
    const QString aside = freeAsideName(path);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        return aside;
    logLine(QStringLiteral("Cannot move %1 aside: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return QString();
}

} // namespace PrivateFile
