#include "platform/AtomicFile.h"

#include "platform/ErrorText.h"
#include "platform/Log.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace AtomicFile {

namespace {

bool failed(QSaveFile& file, const QString& reason, QString* failure) {
    file.cancelWriting();
    logLine(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), reason));
    if (failure)
        *failure = reason;
    return false;
}

} // namespace

bool replace(const QString& path, const QByteArray& data, std::optional<QFileDevice::Permissions> permissions,
             QString* failure) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, file.errorString(), failure);
    if (permissions && !file.setPermissions(*permissions))
        return failed(file, file.errorString(), failure);
    // Small writes only fill Qt's buffer, and commit() does not notice when writing that buffer out
    // fails: it would rename a short file over the good one. So the bytes are pushed out here, where
    // a failure shows, and synced, so that a disk that fills up later cannot cut them short.
    if (file.write(data) != data.size() || !file.flush())
        return failed(file, file.errorString(), failure);
    if (::fsync(file.handle()) != 0)
        return failed(file, errorText(errno), failure);
    if (!file.commit())
        return failed(file, file.errorString(), failure);
    return true;
}

} // namespace AtomicFile
