/*
 * Runs the checking script under the python3 found on PATH, passing the archive path and the class
 * name. On success it parses the script's standard output as a JSON array; otherwise it logs the
 * script's standard error.
 */
#include "IndependentArchiveReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace IndependentArchiveReader {

namespace {
QString python() {
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}
} // namespace

QString missing() {
    // An empty result means python3 was found.
    return python().isEmpty() ? QStringLiteral("python3 is not installed") : QString();
}

QJsonArray itemsOf(const QString& path, const QString& className) {
    QProcess reader;
    reader.start(python(), {QStringLiteral(LUMETTA_SOURCE_DIR "/tests/model/archive_check.py"), path, className});
    // Waits up to 30 seconds; a timeout is handled the same way as a non-zero exit.
    const bool finished = reader.waitForFinished(30000);
    const QByteArray errors = reader.readAllStandardError();
    if (!finished || reader.exitCode() != 0) {
        qWarning().noquote() << "archive_check.py refused" << path << errors;
        return {};
    }
    // Output that is not a JSON array yields an empty array.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

} // namespace IndependentArchiveReader
