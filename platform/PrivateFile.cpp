#include "platform/PrivateFile.h"

#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace PrivateFile {

namespace {

constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool failed(QString* failure, const QString& reason) {
    if (failure)
        *failure = reason;
    return false;
}

// One folder of a path, made when missing; a file in its place is named in the failure.
bool makeOneFolder(const QString& folder, QString* failure) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) == 0)
        return true;
    if (errno != EEXIST)
        return failed(failure, QStringLiteral("the folder %1 cannot be made (%2)").arg(folder, errorText(errno)));
    struct stat entry {};
    if (::stat(name.constData(), &entry) == 0 && S_ISDIR(entry.st_mode))
        return true;
    return failed(failure, QStringLiteral("%1 is not a folder").arg(folder));
}

} // namespace

// Each folder of the path in turn, so that the one in the way is the one named.
bool makePrivateFolder(const QString& folder, QString* failure) {
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    for (qsizetype end = absolute.indexOf(u'/', 1); end > 0; end = absolute.indexOf(u'/', end + 1)) {
        if (!makeOneFolder(absolute.left(end), failure))
            return false;
    }
    if (!makeOneFolder(absolute, failure))
        return false;
    if (!QFile::setPermissions(absolute, ownerOnlyFolder))
        return failed(failure, QStringLiteral("the folder %1 cannot be made private").arg(absolute));
    return true;
}

bool writeAtomically(const QString& path, const QByteArray& data, QString* failure) {
    QString reason;
    if (!makePrivateFolder(QFileInfo(path).absolutePath(), &reason)) {
        logLine(QStringLiteral("Cannot write %1: %2").arg(path, reason));
        return failed(failure, reason);
    }
    return AtomicFile::replace(path, data, ownerOnlyFile, failure);
}

bool entryExists(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// A rename that never replaces: a name already taken, even by a link to nothing, fails with EEXIST
// and the next name is tried. Where the rename fails otherwise, nothing is copied instead.
QString keepAside(const QString& path, QString* failure) {
    const QByteArray from = QFile::encodeName(path);
    QString aside = path + QStringLiteral(".unreadable");
    for (int attempt = 2;; ++attempt) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) ==
            0)
            return aside;
        if (errno != EEXIST) {
            failed(failure, errorText(errno));
            return QString();
        }
        aside = path + QStringLiteral(".unreadable-%1").arg(attempt);
    }
}

} // namespace PrivateFile
