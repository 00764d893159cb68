/*
 * Finds an installed copy of the program by turning known folders back into install prefixes.
 * Candidates come from the running program's folder and from each generic data folder. A candidate
 * is kept only when both the executable and the launcher entry exist under it, and a prefix found
 * twice keeps its first place. program() takes the first prefix, and document() the first one that
 * holds the named file.
 */
#include "platform/InstalledCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Where the build installs, relative to the prefix (or absolute when it was configured so).
const QString binDir = QStringLiteral(LUMETTA_INSTALL_BINDIR);
const QString dataDir = QStringLiteral(LUMETTA_INSTALL_DATADIR);

const QString programName = QStringLiteral("lumetta");
const QString launcherEntry = QStringLiteral("applications/lumetta.desktop");
const QString documentFolder = QStringLiteral("doc/lumetta/");

// An absolute install folder, such as "/opt/bin", is used as it stands, whatever the prefix.
QString underPrefix(const QString& prefix, const QString& dir) {
    return QDir::isAbsolutePath(dir) ? dir : QDir::cleanPath(prefix + u'/' + dir);
}

// The prefix of `dir` when it is the install's `relative` folder there; empty otherwise.
QString prefixOf(const QString& dir, const QString& relative) {
    // An absolute install folder matches only itself, and the prefix is then taken to be the root.
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(dir) == QDir::cleanPath(relative) ? QStringLiteral("/") : QString();
    const QString clean = QDir::cleanPath(dir);
    const QString tail = u'/' + QDir::cleanPath(relative);
    if (clean == tail)
        return QStringLiteral("/");
    // Example: "/usr/local/bin" with "bin" gives "/usr/local"; "/usr/mybin" does not end with
    // "/bin", so it gives an empty text.
    return clean.endsWith(tail) ? clean.left(clean.size() - tail.size()) : QString();
}

bool isInstalledCopy(const QString& prefix) {
    if (prefix.isEmpty())
        return false;
    const QFileInfo program(underPrefix(prefix, binDir) + u'/' + programName);
    return program.isFile() && program.isExecutable() &&
           QFileInfo(underPrefix(prefix, dataDir) + u'/' + launcherEntry).isFile();
}

// The running program's prefix first, then those of the desktop's data folders; installed ones only.
QStringList installedPrefixes() {
    // Folders that match no install give empty prefixes here, and removeIf drops them because
    // isInstalledCopy rejects an empty prefix.
    QStringList prefixes{prefixOf(QCoreApplication::applicationDirPath(), binDir)};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        prefixes << prefixOf(folder, dataDir);
    prefixes.removeIf([](const QString& prefix) { return !isInstalledCopy(prefix); });
    prefixes.removeDuplicates();
    return prefixes;
}

} // namespace

QString InstalledCopy::program() {
    const QStringList prefixes = installedPrefixes();
    if (prefixes.isEmpty())
        return QCoreApplication::applicationFilePath();
    return underPrefix(prefixes.first(), binDir) + u'/' + programName;
}

QString InstalledCopy::document(const QString& name) {
    for (const QString& prefix : installedPrefixes()) {
        const QString path = underPrefix(prefix, dataDir) + u'/' + documentFolder + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
