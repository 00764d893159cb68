/*
 * Runs the lumetta tray program as a child process against a simulated bridge, with its own home
 * under m_home. It drives the program as a user would, through DesktopDriver's pointer, keys and
 * window queries and through ScreenText's reading of the screen. ProgramFolders lets this test
 * process read and write the program's settings and stores in that home, both before launch and
 * after, with the program's own layers. A test checks missingTools and then calls launchPaired,
 * which starts the bridge, stores the settings and launches the program. It then opens menus and
 * windows and finds entries by their text. Most waits poll with QTest::qWaitFor and give nothing
 * on timeout.
 */
#include "TrayAppSession.h"

#include "DesktopDriver.h"
#include "StopProcess.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Points this process at the program's settings and data folders for a while, so that they are
// read and written with the program's own layers, loaded afresh.
class ProgramFolders {
public:
    explicit ProgramFolders(const QTemporaryDir& home)
        : m_previousConfig(qgetenv("XDG_CONFIG_HOME")), m_previousData(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        // They are reset here and again on destruction, so neither side of the switch reuses
        // settings or stores loaded from the other folders.
        forgetLoaded();
    }
    ~ProgramFolders() {
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
        qputenv("XDG_DATA_HOME", m_previousData);
        forgetLoaded();
    }
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

private:
    static void forgetLoaded() {
        UserDefaults::resetForTests();
        RZLumettaGroupStore::resetForTests();
        RZLumettaPresetStore::resetForTests();
    }

    QByteArray m_previousConfig;
    QByteArray m_previousData;
};

QPoint entryPoint(QRect textBox) {
    // The point lies four pixels in from the text's left edge, at its middle height, and so on the
    // entry itself.
    return {textBox.left() + 4, textBox.center().y()};
}

// Waits until the windows listed hold one that was not among before.
std::optional<DesktopDriver::WindowId> firstNewOf(const std::function<QList<DesktopDriver::WindowId>()>& windows,
                                                  const QList<DesktopDriver::WindowId>& before, int timeoutMs) {
    std::optional<DesktopDriver::WindowId> opened;
    const bool appeared = QTest::qWaitFor(
        [&] {
            // Any window not in before counts, and the wait ends on the first round that finds
            // one.
            for (const DesktopDriver::WindowId& candidate : windows()) {
                if (!before.contains(candidate))
                    opened = candidate;
            }
            return opened.has_value();
        },
        timeoutMs);
    return appeared ? opened : std::nullopt;
}

} // namespace

TrayAppSession::TrayAppSession() = default;

TrayAppSession::~TrayAppSession() {
    stopProcess(m_lumetta);
}

QString TrayAppSession::missingTools() {
    // An empty result means every tool is there; otherwise the text says what is missing and names
    // the script that provides it.
    if (QProcessEnvironment::systemEnvironment().value("QT_QPA_PLATFORM") != QLatin1String("xcb"))
        return QStringLiteral("needs an X server with a tray (scripts/xvfb-run-tray)");
    QStringList missing = DesktopDriver::missingTools();
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        missing << "dbus-daemon";
    return missing.isEmpty() ? QString() : missing.join(", ") + " not installed (scripts/install-deps)";
}

bool TrayAppSession::launchPaired(int lamps) {
    if (!bridge.start(lamps))
        return false;
    {
        // This sits in a block of its own, so the folders are switched back before the program
        // starts; synchronize writes the values to disk, where the program will read them.
        ProgramFolders folders(m_home);
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(bridge.hostWithPort(), LumettaHostPrefKey);
        defaults.setObject(SimBridgeProcess::knownUser, LumettaAPIUsernamePrefKey);
        if (!defaults.synchronize())
            return false;
    }
    return launch();
}

bool TrayAppSession::storeSetting(const QString& key, const QVariant& value) {
    ProgramFolders folders(m_home);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(value, key);
    return defaults.synchronize();
}

QString TrayAppSession::storedSetting(const QString& key) const {
    ProgramFolders folders(m_home);
    return UserDefaults::standardUserDefaults().stringForKey(key);
}

QStringList TrayAppSession::storedPresetNames() const {
    ProgramFolders folders(m_home);
    QStringList names;
    for (const auto& preset : RZLumettaPresetStore::sharedStore()->allPresets())
        names << preset->name();
    return names;
}

std::optional<QStringList> TrayAppSession::storedLampsOfGroup(const QString& name) const {
    ProgramFolders folders(m_home);
    const auto groups = RZLumettaGroupStore::sharedStore()->groupsNamed(name);
    if (groups.isEmpty())
        return std::nullopt;
    // With several groups of that name, the first one's lamps are given.
    return groups.first()->lampArray();
}

QProcessEnvironment TrayAppSession::programEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program gets the same temporary home that ProgramFolders uses, so it reads what the test
    // stored there.
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", m_home.path());
    // A bus named in m_sessionBus is used as it stands; otherwise the session's own bus is used.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.isEmpty() ? m_ownBus.address() : m_sessionBus);
    // Discovery is asked at the simulated bridge's address, so it finds that bridge.
    environment.insert("LUMETTA_DISCOVERY_URL", QStringLiteral("http://%1/").arg(bridge.hostWithPort()));
    // The web answer already names the bridge; nothing listens at the SSDP target.
    environment.insert("LUMETTA_SSDP_TARGET", QStringLiteral("127.0.0.1:9"));
    return environment;
}

bool TrayAppSession::launch() {
    m_lumetta.setProcessEnvironment(programEnvironment());
    // The program's output goes into the test's own.
    m_lumetta.setProcessChannelMode(QProcess::ForwardedChannels);
    m_lumetta.start(QStringLiteral(LUMETTA_BINARY_DIR "/app/lumetta"), {});
    if (!m_lumetta.waitForStarted())
        return false;
    // With a given session bus, launch returns as soon as the program has started, without waiting
    // for the tray icon; otherwise it waits up to 15 s for the icon.
    if (!m_sessionBus.isEmpty())
        return true;
    return QTest::qWaitFor([] { return DesktopDriver::trayIconOf("lumetta").has_value(); }, 15000);
}

bool TrayAppSession::waitForExit() {
    return m_lumetta.waitForFinished(15000);
}

std::optional<TrayAppSession::Ending> TrayAppSession::startAgain() {
    QProcess again;
    again.setProcessEnvironment(programEnvironment());
    // Standard output is dropped and standard error is kept, since the error output becomes the
    // ending's text.
    again.setStandardOutputFile(QProcess::nullDevice());
    again.start(QStringLiteral(LUMETTA_BINARY_DIR "/app/lumetta"), {});
    // A run that does not end within 15 s, or that crashes, is stopped and yields nothing.
    if (!again.waitForFinished(15000) || again.exitStatus() != QProcess::NormalExit) {
        stopProcess(again);
        return std::nullopt;
    }
    return Ending{again.exitCode(), QString::fromLocal8Bit(again.readAllStandardError())};
}

QList<TrayAppSession::WindowId> TrayAppSession::openMenus() const {
    return DesktopDriver::openMenus(m_lumetta.processId());
}

std::optional<TrayAppSession::WindowId> TrayAppSession::openMenuFromTray() {
    const auto icon = DesktopDriver::trayIconOf("lumetta");
    // Open menus are closed first, so the menu counted below is the one that this click opens.
    if (!icon || !closeMenus())
        return std::nullopt;
    // A click while the program is not active only activates it; the activation opens the menu.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DesktopDriver::click(icon->center());
        if (QTest::qWaitFor([this] { return !openMenus().isEmpty(); }, 3000))
            break;
    }
    const QList<WindowId> menus = openMenus();
    // Exactly one open menu is required; none after three attempts, or more than one, yields
    // nothing.
    if (menus.size() != 1)
        return std::nullopt;
    return menus.first();
}

std::optional<TrayAppSession::WindowId> TrayAppSession::waitForOpenMenu(int timeoutMs) {
    if (!QTest::qWaitFor([this] { return openMenus().size() == 1; }, timeoutMs))
        return std::nullopt;
    return openMenus().first();
}

std::optional<QRect> TrayAppSession::steadyGeometry(const WindowId& window, int timeoutMs) {
    std::optional<QRect> last = DesktopDriver::geometryOf(window);
    // The geometry must be known and read the same on four checks in a row, a quarter second
    // apart, which is about a second at rest; a move or a failed read starts the count again.
    int steadyChecks = 0;
    const bool steady = QTest::qWaitFor(
        [&] {
            QTest::qWait(250);
            const auto now = DesktopDriver::geometryOf(window);
            steadyChecks = now && now == last ? steadyChecks + 1 : 0;
            last = now;
            return steadyChecks >= 4;
        },
        timeoutMs);
    return steady ? last : std::nullopt;
}

bool TrayAppSession::closeMenus() {
    return QTest::qWaitFor(
        [this] {
            if (openMenus().isEmpty())
                return true;
            // One Escape per round, until no menu of the program is left, for at most 10 s.
            DesktopDriver::key("Escape");
            return false;
        },
        10000);
}

std::optional<TrayAppSession::WindowId> TrayAppSession::openSubmenu(const WindowId& menu, const QString& title) {
    // The menus open before the hover are noted, so the submenu is the one that appears
    // afterwards; the pointer only rests on the entry and does not click.
    const QList<WindowId> before = openMenus();
    const auto entry = waitForText(menu, title);
    if (!entry)
        return std::nullopt;
    DesktopDriver::moveTo(entryPoint(*entry));
    return firstNewOf([this] { return openMenus(); }, before, 5000);
}

bool TrayAppSession::choose(const WindowId& window, const QString& title) {
    const auto entry = waitForText(window, title);
    if (!entry)
        return false;
    // Returns once clicked; waiting for what the click does is left to the caller.
    DesktopDriver::click(entryPoint(*entry));
    return true;
}

std::optional<QRect> TrayAppSession::waitForText(const WindowId& window, const QString& wanted, int timeoutMs) {
    const auto line = waitForLine(
        window, [&](const QString& text) { return ScreenText::holds(text, wanted); }, timeoutMs);
    if (!line) {
        // What the screen showed instead, for the one who reads the failure.
        static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]+"));
        // The file is named from wanted, with each run of other characters made a dash: "Turn off
        // all" gives missing-Turn-off-all.png.
        shot("missing-" + QString(wanted).replace(unsafe, "-"), {window});
        for (const ScreenText::Line& shown : ScreenText::linesIn(DesktopDriver::geometryOf(window).value_or(QRect())))
            qInfo() << "shown:" << shown.text;
        return std::nullopt;
    }
    return line->box;
}

std::optional<ScreenText::Line>
TrayAppSession::waitForLine(const WindowId& window, const std::function<bool(const QString&)>& test, int timeoutMs) {
    std::optional<ScreenText::Line> found;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Without a window manager nothing keeps a dialog above the window it belongs to.
            DesktopDriver::raise(window);
            const auto area = DesktopDriver::geometryOf(window);
            if (!area)
                return false;
            // Lines come top to bottom, and the first one that passes the test is taken.
            for (const ScreenText::Line& line : ScreenText::linesIn(*area)) {
                if (test(line.text)) {
                    found = line;
                    // A menu moves when the bridge's answer appends entries: a place read before
                    // that is no longer where the text is.
                    return DesktopDriver::geometryOf(window) == area;
                }
            }
            return false;
        },
        timeoutMs);
    return shown ? found : std::nullopt;
}

std::optional<TrayAppSession::WindowId> TrayAppSession::waitForWindow(const QString& title, int timeoutMs) {
    std::optional<WindowId> window;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The lookup is by title alone.
            window = DesktopDriver::windowTitled(title);
            return window.has_value();
        },
        timeoutMs);
    return shown ? window : std::nullopt;
}

QList<TrayAppSession::WindowId> TrayAppSession::openWindows() const {
    // These are the windows owned by the program's process; waitForNewWindow compares them against
    // a list taken before the action.
    return DesktopDriver::openWindows(m_lumetta.processId());
}

std::optional<TrayAppSession::WindowId> TrayAppSession::waitForNewWindow(const QList<WindowId>& before, int timeoutMs) {
    return firstNewOf([this] { return openWindows(); }, before, timeoutMs);
}

bool TrayAppSession::shot(const QString& name, const QList<WindowId>& windows) {
    QRect area;
    // The area spans every window named, and a window whose geometry cannot be read fails the
    // shot.
    for (const WindowId& window : windows) {
        const auto geometry = DesktopDriver::geometryOf(window);
        if (!geometry)
            return false;
        area = area.united(*geometry);
    }
    // Shots go to e2e-shots in the build folder, which is made when missing.
    const QString folder = QStringLiteral(LUMETTA_BINARY_DIR "/e2e-shots");
    return QDir().mkpath(folder) && DesktopDriver::screenshot(folder + '/' + name + ".png", area);
}
