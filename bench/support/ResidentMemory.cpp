/*
 * Reads a process's resident memory from its proc status file and turns the VmRSS figure, given in
 * kilobytes, into bytes; an unreadable file or a missing line gives 0.
 */
#include "support/ResidentMemory.h"

#include <QFile>
#include <QString>

namespace Bench {

double residentBytes(qint64 processId) {
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

} // namespace Bench
