/*
 * Hashes only the UTF-8 bytes before the first NUL, so texts that differ only after it share one
 * digest.
 */
#include "bridge/MD5String.h"

#include <QCryptographicHash>

QString MD5String(const QString& text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}
