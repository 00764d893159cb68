/*
 * Keeps the XDG autostart entry for the program. execValue builds its command, addApplication
 * writes it atomically, containsApplication parses it back and removeApplication deletes it. A
 * file watcher on the entry and on the nearest existing folder above it restarts a short
 * single-shot timer. When the timer fires, watch() sets the paths up again and changed() is
 * emitted once for the whole burst.
 */
#include "platform/LoginItems.h"

#include "platform/AtomicFile.h"
#include "platform/InstalledCopy.h"
#include "platform/Log.h"
#include "platform/StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString entryName = QStringLiteral("lumetta.desktop");
constexpr qint64 largestEntry = 64 * 1024; // a few lines; anything longer is no entry of ours

QByteArray entryText() {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Lumetta\n"
                          "Comment=Hue lamps from the tray\n"
                          "Exec=%1\n"
                          "Terminal=false\n")
        .arg(LoginItems::execValue(InstalledCopy::program()))
        .toUtf8();
}

// The keys of the [Desktop Entry] group, localised variants left out.
QMap<QString, QString> desktopEntryKeys(const QByteArray& contents) {
    QMap<QString, QString> keys;
    bool inEntryGroup = false;
    // Lines are trimmed, and blank lines and comments are skipped. Only keys inside the [Desktop
    // Entry] group count. A line without a key before "=" is ignored, and a later key replaces an
    // earlier one.
    for (const QByteArray& raw : contents.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntryGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // A key with a bracket is a localised variant such as Name[de], and is left out so the
        // plain key stays.
        if (!key.contains(u'['))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

LoginItems::LoginItems(QObject* parent)
    : QObject(parent), m_entryPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                   QStringLiteral("/autostart/") + entryName) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(50);
    // watch() runs again before the signal, because a file that was removed or replaced must be
    // added to the watcher again.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watch();
        emit changed();
    });
    // Each event restarts the 50 ms timer, so a burst of events gives a single changed().
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    watch();
}

// Quoted when the path holds anything but plain characters, with the quoting's own escapes, then
// with the escapes every desktop-entry string value takes.
QString LoginItems::execValue(const QString& program) {
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@");
    // An empty path is quoted so that Exec is not left blank; it becomes a pair of quotation
    // marks.
    bool needsQuotes = program.isEmpty();
    for (QChar c : program)
        needsQuotes = needsQuotes || !plain.contains(c);
    QString text = program;
    // A % is doubled first, because in an Exec value a percent sign begins a field code.
    text.replace(u'%', QStringLiteral("%%"));
    if (needsQuotes) {
        QString quoted;
        for (QChar c : text) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        text = u'"' + quoted + u'"';
    }
    // This string escaping applies after the quoting, so the two layers stack. For example, a path
    // a\b is quoted as "a\\b" and stored as "a\\\\b".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\t', QStringLiteral("\\t"));
    text.replace(u'\r', QStringLiteral("\\r"));
    return text;
}

bool LoginItems::containsApplication() const {
    const StoredFile::Contents entry = StoredFile::read(m_entryPath, largestEntry);
    // Any read state other than Read, such as a missing or oversized file, counts as no entry.
    if (entry.state != StoredFile::Contents::State::Read)
        return false;
    const QMap<QString, QString> keys = desktopEntryKeys(entry.bytes);
    // A missing key reads as empty. Only the exact texts "true" for Hidden and "false" for the
    // GNOME key switch the entry off.
    return !keys.value(QStringLiteral("Exec")).isEmpty() && keys.value(QStringLiteral("Hidden")) != "true" &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != "false";
}

bool LoginItems::addApplication() {
    // The autostart folder may not exist yet on a fresh account.
    if (!QDir().mkpath(QFileInfo(m_entryPath).absolutePath())) {
        logLine(QStringLiteral("Cannot make the autostart folder for %1").arg(m_entryPath));
        return false;
    }
    if (!AtomicFile::replace(m_entryPath, entryText()))
        return false;
    // The file is watched again so that a later outside change to the new file is reported.
    watch();
    return true;
}

bool LoginItems::removeApplication() {
    QFileInfo entry(m_entryPath);
    // QFileInfo::exists follows links, so a dangling link is caught by isSymLink and still
    // removed.
    if (!entry.exists() && !entry.isSymLink())
        return true;
    if (entry.isDir() || !QFile::remove(m_entryPath)) {
        logLine(QStringLiteral("Cannot remove the autostart entry %1").arg(m_entryPath));
        return false;
    }
    return true;
}

// The entry itself when it exists, and the nearest folder above it that exists, which reports the
// entry (or a folder on the way to it) appearing and going away.
void LoginItems::watch() {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (QFileInfo(m_entryPath).isFile())
        m_watcher.addPath(m_entryPath);
    QDir folder = QFileInfo(m_entryPath).absoluteDir();
    // Climbs to the nearest existing ancestor. For example, when ~/.config/autostart is missing,
    // ~/.config is watched, and the folder's creation is reported from there.
    while (!folder.exists() && !folder.isRoot())
        folder.setPath(QFileInfo(folder.absolutePath()).absolutePath());
    m_watcher.addPath(folder.absolutePath());
}
