#include "platform/PrivateFile.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString keepAside(const QString& path) {
    const QString aside = freeAsideName(path);
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace PrivateFile
