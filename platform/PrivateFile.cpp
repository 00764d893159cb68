#include "platform/PrivateFile.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

namespace {
QString freeAsideName(const QString& path) {
    QString aside = path + QStringLiteral(".unreadable");
    for (int attempt = 2; QFileInfo::exists(aside); ++attempt)
        aside = path + QStringLiteral(".unreadable-%1").arg(attempt);
    return aside;
}
} // namespace

QString keepAside(const QString& path) {
    const QString aside = freeAsideName(path);
    return QFile::rename(path, aside) ? aside : QString();
}

QString copyAside(const QString& path) {
    const QString aside = freeAsideName(path);
    if (!QFile::copy(path, aside))
        return QString();
    QFile::setPermissions(aside, ownerOnlyFile);
    return aside;
}

} // namespace PrivateFile
