/*
 * The failure reason and the mount point live in function-local statics that all the functions
 * share. prepare() enters a private mount namespace, first creating a user namespace that maps the
 * caller to root if a plain unshare is refused. It then makes every mount private and mounts a
 * size-capped tmpfs on a fresh temporary folder, with an at-exit unmount. fill() writes a filler
 * file until not a byte is left, drain() deletes that file, and clear() deletes every entry.
 */
#include "FullTmpfs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace FullTmpfs {

namespace {

QString& reason() {
    // This default text stays until a successful prepare() clears it, so why() explains a
    // prepare() that never ran.
    static QString text = QStringLiteral("FullTmpfs::prepare() did not run");
    return text;
}

QByteArray& mountPoint() {
    static QByteArray folder;
    return folder;
}

// Must be called straight after the failing call, because it reads errno.
QString failed(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeTo(const char* file, const QByteArray& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0)
        return false;
    // A short write counts as a failure.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// Root may unshare the mount namespace as it is; anybody else becomes root of a user namespace first.
bool enterMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // The ids are read before unsharing, because inside the new user namespace they would no
    // longer be mapped.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        reason() = failed("no mount namespace of our own can be made");
        return false;
    }
    // setgroups has to be denied before an unprivileged process may write gid_map. Each map holds
    // a single id: root inside stands for the caller's id outside.
    if (!writeTo("/proc/self/setgroups", "deny") ||
        !writeTo("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !writeTo("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")) {
        reason() = failed("the user namespace's ids cannot be mapped");
        return false;
    }
    return true;
}

// A lazy detach lets the unmount succeed even with files still open; the folder is then removed.
void unmountAtExit() {
    ::umount2(mountPoint().constData(), MNT_DETACH);
    ::rmdir(mountPoint().constData());
}

QString fillerPath() {
    return path() + QStringLiteral("/filler");
}

} // namespace

bool prepare(qint64 bytes) {
    if (!enterMountNamespace())
        return false;
    // Nothing mounted here reaches the machine's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        reason() = failed("mounts cannot be made private");
        return false;
    }
    // mkdtemp rewrites the six X's in place, which is why a writable buffer is passed.
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/lumetta-full-disk-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        reason() = failed("no folder for the tmpfs");
        return false;
    }
    // size caps the tmpfs at `bytes`, and mode=0700 keeps its root folder to its owner.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        reason() = failed("no tmpfs can be mounted");
        ::rmdir(folder.constData());
        return false;
    }
    mountPoint() = folder;
    // The exit handler is registered only after a successful mount, so it never acts on an empty
    // mount point.
    std::atexit(unmountAtExit);
    reason().clear();
    return true;
}

QString why() {
    return reason();
}

QString path() {
    return QString::fromLocal8Bit(mountPoint());
}

bool fill() {
    const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    // Large blocks first, then ever smaller ones, so that not even a byte of a page is left.
    const QByteArray block(64 * 1024, 'f');
    bool full = false;
    // Each pass writes blocks of `size` until a write comes up short, then halves the size: 65536,
    // 32768, and so on down to 1.
    for (qsizetype size = block.size(); size >= 1 && !full; size /= 2) {
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
        // Only the one-byte pass can set full, and only when its write failed with ENOSPC; any
        // other failure there ends the loop with false.
        full = size == 1 && errno == ENOSPC;
    }
    ::close(fd);
    return full;
}

void drain() {
    QFile::remove(fillerPath());
}

void clear() {
    QDir folder(path());
    // Symlinks to folders are deleted as links rather than followed, so nothing outside the tmpfs
    // is removed.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace FullTmpfs
