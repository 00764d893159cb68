#pragma once

#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The X server of $DISPLAY as a user meets it: windows found by title, a program's icon in the
// tray, the pointer and the keyboard through xdotool, screenshots through imagemagick.
namespace DesktopDriver {

// The tools this needs that are not installed; empty when all are.
QStringList missingTools();

// The tool's standard output, or nothing when it failed or took longer than 10 s.
std::optional<QString> runTool(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// X window ids, as xdotool prints them.
using WindowId = QString;

// A viewable top-level window with exactly this title.
std::optional<WindowId> windowTitled(const QString& title);
// The menus the process has open, in no particular order.
QList<WindowId> openMenus(qint64 pid);
// The process's viewable windows that are not menus, tool tips or its tray icon.
QList<WindowId> openWindows(qint64 pid);
// Where the window is on the screen now; nothing when it is gone.
std::optional<QRect> geometryOf(const WindowId& id);
// The process's icon in trayer's panel.
std::optional<QRect> trayIconOf(const QString& program);

// The window's title as the X server holds it; nothing when it is gone.
std::optional<QString> titleOf(const WindowId& id);
// The whole screen.
std::optional<QRect> screenGeometry();

// Puts the window above the others.
void raise(const WindowId& id);

void click(QPoint at);
void moveTo(QPoint at);
// Turns the mouse wheel there, towards the user (down) for positive notches.
void scroll(QPoint at, int notches);
// xdotool key names ("Return", "ctrl+a").
void key(const QString& keys);
void type(const QString& text);

// Saves the area (the whole screen by default) as an image file; false when that failed.
bool screenshot(const QString& path, std::optional<QRect> area = std::nullopt);

} // namespace DesktopDriver
