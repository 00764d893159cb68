/*
 * Drives the X desktop by running command-line tools through runTool and parsing the text they
 * print. Helpers return an empty optional or an empty list when a tool fails, so callers see
 * absence rather than errors. Windows are found with xdotool search and sorted into ordinary
 * windows, menus and others by xwininfo's override-redirect state and xprop's window type. Tray
 * icons are found by walking the indented tree that xwininfo prints. The pointer and keyboard go
 * through xdotool, and screenshots go through ImageMagick's import.
 */
#include "DesktopDriver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>

namespace DesktopDriver {

namespace {

QStringList visibleWindows(const QStringList& searchArguments) {
    const auto ids = runTool("xdotool", QStringList{"search", "--onlyvisible"} + searchArguments);
    // xdotool prints one id per line, and no output gives an empty list.
    return ids ? ids->split('\n', Qt::SkipEmptyParts) : QStringList();
}

enum class Kind { Window, Menu, Other };

// Qt's menus are override-redirect windows; so are the tray icon, which Qt marks for KDE, and
// tool tips.
Kind kindOf(const QString& id) {
    const auto attributes = runTool("xwininfo", {"-id", id});
    const auto type = runTool("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"});
    // If either tool fails, for example because the window closed in between, the window is Other,
    // so neither openMenus nor openWindows lists it.
    if (!attributes || !type)
        return Kind::Other;
    // A window without override-redirect is an ordinary managed window.
    if (!attributes->contains(QLatin1String("Override Redirect State: yes")))
        return Kind::Window;
    if (type->contains(QLatin1String("_KDE_NET_WM_WINDOW_TYPE_OVERRIDE")) ||
        type->contains(QLatin1String("_NET_WM_WINDOW_TYPE_TOOLTIP")))
        return Kind::Other;
    return Kind::Menu;
}

QList<WindowId> windowsOfKind(qint64 pid, Kind kind) {
    QList<WindowId> found;
    // Each visible window of the process is classified separately, which runs two tool processes
    // per window.
    for (const QString& id : visibleWindows({"--pid", QString::number(pid)})) {
        if (kindOf(id) == kind)
            found << id;
    }
    return found;
}

} // namespace

QStringList missingTools() {
    QStringList missing;
    for (const char* tool : {"xdotool", "xwininfo", "xprop", "import", "convert", "tesseract"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing;
}

std::optional<QString> runTool(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A non-zero exit, a crash or more than 10000 ms all give nothing. On a timeout, the QProcess
    // destructor kills the process.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<WindowId> windowTitled(const QString& title) {
    // The title is regex-escaped and anchored, so "Settings" does not match "Settings (2)", and a
    // dot in the title matches only a dot.
    const QStringList ids = visibleWindows({"--name", "^" + QRegularExpression::escape(title) + "$"});
    if (ids.isEmpty())
        return std::nullopt;
    // When several windows match, the first one xdotool printed is used.
    return ids.first();
}

QList<WindowId> openMenus(qint64 pid) {
    return windowsOfKind(pid, Kind::Menu);
}

QList<WindowId> openWindows(qint64 pid) {
    return windowsOfKind(pid, Kind::Window);
}

// From xdotool's shell form ("X=10", "WIDTH=200", ...).
std::optional<QRect> geometryOf(const WindowId& id) {
    const auto shell = runTool("xdotool", {"getwindowgeometry", "--shell", id});
    if (!shell)
        return std::nullopt;
    QMap<QString, int> values;
    for (const QString& line : shell->split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    // Output with no X, or with a width of zero or less, gives nothing.
    if (!values.contains("X") || values.value("WIDTH") <= 0)
        return std::nullopt;
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

std::optional<QRect> trayIconOf(const QString& program) {
    // In the window tree the tray's embedded icons hang below trayer's "panel" window; each line
    // ends with the window's geometry and its absolute origin: "22x22+0+0  +1000+1".
    const QStringList lines = runTool("xwininfo", {"-root", "-tree"}).value_or(QString()).split('\n');
    // The length of a line's leading whitespace gives its depth in the tree.
    const QRegularExpression indentation(QStringLiteral("^\\s*"));
    // For "22x22+0+0  +1000+1", this captures width 22, height 22 and absolute origin (1000, 1).
    const QRegularExpression place(QStringLiteral("(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1String("(\"panel\" \"trayer\")")))
            continue;
        const qsizetype panelDepth = indentation.match(lines[i]).capturedLength();
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            // A blank line, or one indented no deeper than the panel, marks the end of the panel's
            // subtree.
            if (lines[j].trimmed().isEmpty() || indentation.match(lines[j]).capturedLength() <= panelDepth)
                break;
            // The program name must open a quoted name on the line, and case is ignored.
            if (!lines[j].contains(QStringLiteral("(\"%1\"").arg(program), Qt::CaseInsensitive))
                continue;
            const auto match = place.match(lines[j]);
            // A matching line without a geometry is skipped, and the search goes on.
            if (match.hasMatch())
                return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                             match.captured(2).toInt());
        }
    }
    return std::nullopt;
}

std::optional<QString> titleOf(const WindowId& id) {
    const auto name = runTool("xdotool", {"getwindowname", id});
    if (!name)
        return std::nullopt;
    // The tool ends what it prints with a newline of its own.
    return name->endsWith(u'\n') ? name->chopped(1) : *name;
}

std::optional<QRect> screenGeometry() {
    // "1920 1080\n" splits on the space into two parts. The second is trimmed to drop the newline.
    const QStringList size = runTool("xdotool", {"getdisplaygeometry"}).value_or(QString()).split(u' ');
    if (size.size() != 2)
        return std::nullopt;
    return QRect(0, 0, size.at(0).toInt(), size.at(1).trimmed().toInt());
}

void raise(const WindowId& id) {
    runTool("xdotool", {"windowraise", id});
}

void moveTo(QPoint at) {
    runTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
}

void click(QPoint at) {
    moveTo(at);
    runTool("xdotool", {"click", "1"});
}

void scroll(QPoint at, int notches) {
    moveTo(at);
    // In X, button 5 is the wheel turned down and button 4 is the wheel turned up.
    const QString button = notches > 0 ? QStringLiteral("5") : QStringLiteral("4");
    runTool("xdotool", {"click", "--repeat", QString::number(std::abs(notches)), "--delay", "100", button});
}

void key(const QString& keys) {
    runTool("xdotool", {"key", "--clearmodifiers", keys});
}

void type(const QString& text) {
    runTool("xdotool", {"type", "--delay", "20", text});
}

bool screenshot(const QString& path, std::optional<QRect> area) {
    QStringList arguments{"-window", "root"};
    if (area)
        arguments << "-crop"
                  << QStringLiteral("%1x%2+%3+%4").arg(area->width()).arg(area->height()).arg(area->x()).arg(area->y())
                  << "+repage";
    // The result reports only whether import succeeded.
    return runTool("import", arguments << path).has_value();
}

} // namespace DesktopDriver
