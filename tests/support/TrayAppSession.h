#pragma once

#include "ScreenText.h"
#include "SimBridgeProcess.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// The built lumetta program on the X server of $DISPLAY, with settings and archives of its own in
// a temporary folder, discovery pointed at a simulated bridge in a process of its own, and driven
// through its tray icon, menus and windows as a user does: entries and buttons are found by the
// text the screen shows.
class TrayAppSession {
public:
    TrayAppSession();
    ~TrayAppSession();
    TrayAppSession(const TrayAppSession&) = delete;
    TrayAppSession& operator=(const TrayAppSession&) = delete;

    SimBridgeProcess bridge;

    // The tools missing on this machine, as a reason to skip; empty when everything is there.
    static QString missingTools();

    // Stores the bridge's host and a username it knows, as a first run leaves them.
    void storePairedBridge();
    // The standard settings as the program left them on disk.
    QString storedSetting(const QString& key) const;
    QString dataPath() const { return m_home.filePath("data"); }

    bool launch();
    bool isRunning() const { return m_lumetta.state() == QProcess::Running; }
    // Waits until the program has ended by itself.
    bool waitForExit();

    // Clicks the tray icon until a menu is open; the open menu, or nothing.
    std::optional<QRect> openMenuFromTray();
    // Closes every open menu with the Escape key.
    bool closeMenus();
    // The menu that opens after the pointer rests on the entry title of menu; nothing when the
    // entry is not there or no submenu opened.
    std::optional<QRect> openSubmenu(QRect menu, const QString& title);
    // Clicks the entry title (or a button, a label) in the area.
    bool choose(QRect area, const QString& title);

    // Waits until a line that holds wanted shows in the area.
    std::optional<QRect> waitForText(QRect area, const QString& wanted, int timeoutMs = 15000);
    // Waits until some line of the area passes the test.
    std::optional<ScreenText::Line> waitForLine(QRect area, const std::function<bool(const QString&)>& test,
                                                int timeoutMs = 15000);
    std::optional<QRect> waitForWindow(const QString& title, int timeoutMs = 15000);

    // Saves a screenshot into the build tree's e2e-shots folder; false when that failed.
    static bool shot(const QString& name, std::optional<QRect> area = std::nullopt);

private:
    QList<QRect> openMenus() const;

    QTemporaryDir m_home;
    QProcess m_lumetta;
};
