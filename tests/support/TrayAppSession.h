#pragma once

#include "DesktopDriver.h"
#include "PrivateSessionBus.h"
#include "ScreenText.h"
#include "SimBridgeProcess.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>

// The built lumetta program on the X server of $DISPLAY, with settings and archives of its own in
// a temporary folder (and so a one-copy lock of its own), a runtime folder and a session bus of its
// own (where no other test's copy nor a user's owns the name that a second start asks), discovery
// pointed at a simulated bridge in a process of its own, and driven through its tray icon, menus
// and windows as a user does: entries and buttons are found by the text the screen shows. Menus
// and windows are named by their X window id, since they move while entries are appended.
class TrayAppSession {
public:
    using WindowId = DesktopDriver::WindowId;

    TrayAppSession();
    ~TrayAppSession();
    TrayAppSession(const TrayAppSession&) = delete;
    TrayAppSession& operator=(const TrayAppSession&) = delete;

    SimBridgeProcess bridge;

    // Why the tests cannot run here, or empty when they can.
    static QString missingTools();

    // Starts the bridge with that many lamps, stores its host and a username it knows, as a first
    // run leaves them, and launches the program.
    bool launchPaired(int lamps);
    // The standard settings as the program left them on disk.
    QString storedSetting(const QString& key) const;
    // The names of the presets in the program's presets file.
    QStringList storedPresetNames() const;
    // The lamp indexes of the first group of that name in the program's groups file; nothing when
    // the file holds no such group.
    std::optional<QStringList> storedLampsOfGroup(const QString& name) const;

    // The program's session bus, where a StatusNotifierItem host may listen; by default it is the
    // session's own, where none does, and its icon goes into the X tray, whose icon launch() waits for.
    void setSessionBus(const QString& address) { m_sessionBus = address; }

    bool launch();
    bool isRunning() const { return m_lumetta.state() == QProcess::Running; }
    // Waits until the program has ended by itself.
    bool waitForExit();

    // How a start of the program beside the running one ended.
    struct Ending {
        int exitCode = -1;
        QString standardError;
    };
    // Starts the program once more in the same session (folders and bus) and waits until it has
    // ended by itself; nothing when it has not within the time, and it is stopped then.
    std::optional<Ending> startAgain();

    // Stores a standard setting while the program is not running, as an earlier run left it.
    bool storeSetting(const QString& key, const QVariant& value);

    // Closes what menus are open, then clicks the tray icon until the menu is open.
    std::optional<WindowId> openMenuFromTray();
    // The one menu the program has open, once it has opened by itself.
    std::optional<WindowId> waitForOpenMenu(int timeoutMs = 15000);
    // Where the window is once it has kept its place and size for a moment (a menu grows as the
    // bridge answers); nothing when it keeps changing or is gone.
    std::optional<QRect> steadyGeometry(const WindowId& window, int timeoutMs = 15000);
    // Closes every open menu with the Escape key.
    bool closeMenus();
    // The menu that opens after the pointer rests on the entry title of menu.
    std::optional<WindowId> openSubmenu(const WindowId& menu, const QString& title);
    // Clicks the entry, button or label whose text holds title.
    bool choose(const WindowId& window, const QString& title);

    // Waits until a line that holds wanted shows in the window; its place on the screen.
    std::optional<QRect> waitForText(const WindowId& window, const QString& wanted, int timeoutMs = 15000);
    // Waits until some line of the window passes the test.
    std::optional<ScreenText::Line> waitForLine(const WindowId& window, const std::function<bool(const QString&)>& test,
                                                int timeoutMs = 15000);
    std::optional<WindowId> waitForWindow(const QString& title, int timeoutMs = 15000);
    // The program's windows that are open now, and the first one that opens after them.
    QList<WindowId> openWindows() const;
    std::optional<WindowId> waitForNewWindow(const QList<WindowId>& before, int timeoutMs = 15000);

    // Saves a screenshot of the windows, side by side as they are, into the build tree's
    // e2e-shots folder.
    static bool shot(const QString& name, const QList<WindowId>& windows);

private:
    QList<WindowId> openMenus() const;
    QProcessEnvironment programEnvironment() const;

    QTemporaryDir m_home;
    PrivateSessionBus m_ownBus;
    QString m_sessionBus;
    QProcess m_lumetta;
};
