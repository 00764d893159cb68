#include "platform/StoredFile.h"

#include "platform/ErrorText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoredFile {

namespace {

using State = Contents::State;

Contents unreadable(const QString& reason) {
    return Contents{State::Unreadable, {}, reason};
}

// A failed call on the entry: its permissions and its links are the entry's own; anything else is a
// failure of the process or the system at that moment.
Contents failedCall() {
    const int error = errno;
    const bool entrysOwn = error == EACCES || error == EPERM || error == ELOOP;
    return Contents{entrysOwn ? State::Unreadable : State::FailedForNow, {}, errorText(error)};
}

// What stands there in words, when it is no regular file; null for a regular file.
QString whatIsNoFile(mode_t mode) {
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is no regular file");
}

Contents longerThan(qint64 bound) {
    return unreadable(QStringLiteral("it is longer than %1 bytes").arg(bound));
}

// The descriptor is looked at again: what was at the path may have been replaced since. One byte more
// than the bound is asked for, so that a file that grew past it shows.
Contents readOpened(int descriptor, qint64 bound) {
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        return failedCall();
    if (const QString what = whatIsNoFile(opened.st_mode); !what.isNull())
        return unreadable(what);
    if (opened.st_size > bound)
        return longerThan(bound);
    QByteArray bytes(qsizetype(opened.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > bound)
                return longerThan(bound);
            bytes.resize(qsizetype(std::min(bound + 1, qint64(filled) * 2)));
        }
        const ssize_t got = ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failedCall();
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return Contents{State::Read, bytes, {}};
}

} // namespace

Contents read(const QString& path, qint64 bound) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Contents{} : failedCall();
    if (S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0)
        return errno == ENOENT || errno == ENOTDIR ? unreadable(QStringLiteral("it is a link to nothing"))
                                                   : failedCall();
    // Not even opened: opening a device may do something.
    if (const QString what = whatIsNoFile(entry.st_mode); !what.isNull())
        return unreadable(what);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return failedCall();
    const Contents contents = readOpened(descriptor, bound);
    ::close(descriptor);
    return contents;
}

} // namespace StoredFile
