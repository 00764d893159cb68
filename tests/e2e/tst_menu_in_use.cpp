// The tray menu as a person uses it, with 3 and with 9 lamps: after every entry chosen the menu
// that opens next shows what the entry did, and every menu, the one that opens by itself at launch
// included, lies inside the screen once the bridge's answers have filled it, also as a
// StatusNotifierItem in a panel at the bottom. The mouse wheel over a lamp's slider changes
// nothing; a key equivalent works while the menu is open. Window titles hold no control
// characters, and after a restart the tray icon is the one the option names.
#include "model/SettingsKeys.h"
#include "support/FakeStatusNotifierHost.h"
#include "support/PrivateSessionBus.h"
#include "support/TrayAppSession.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int stateWrites(TrayAppSession& session) {
    int writes = 0;
    for (const SimBridgeProcess::Request& request : session.bridge.requests()) {
        if (request.method == "PUT" && request.path.endsWith("/state"))
            ++writes;
    }
    return writes;
}

QStringList shownLines(const TrayAppSession::WindowId& window) {
    QStringList lines;
    for (const ScreenText::Line& line : ScreenText::linesIn(DesktopDriver::geometryOf(window).value_or(QRect())))
        lines << line.text;
    return lines;
}

bool anyLineHolds(const QStringList& lines, const QString& wanted) {
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&](const QString& line) { return ScreenText::holds(line, wanted); });
}

// Whether the bridge holds every lamp as on or as off.
bool everyLampIs(TrayAppSession& session, int lamps, bool on) {
    for (int number = 1; number <= lamps; ++number) {
        if (session.bridge.lampState(number).value("on").toBool() != on)
            return false;
    }
    return true;
}

// The share of the icon's pixels that are the bulb's yellow.
double yellowShare(const QRect& icon) {
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.png");
    if (!DesktopDriver::screenshot(path, icon))
        return -1;
    const QImage image(path);
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 180 && pixel.green() > 150 && pixel.blue() < 120)
                ++yellow;
        }
    }
    return image.isNull() ? -1 : double(yellow) / (image.width() * image.height());
}

} // namespace

class TestMenuInUse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyChoiceShowsInTheNextMenu_data();
    void everyChoiceShowsInTheNextMenu();
    void asAStatusNotifierItemInABottomPanel();
    void wheelOverALampSliderChangesNothing();
    void windowTitlesHoldNoControlCharacters();
    void iconAfterRestartIsTheOnesTheOptionNames();

private:
    // Opens the menu from the tray; it has to come to rest inside the screen.
    std::optional<TrayAppSession::WindowId> openMenu(TrayAppSession& session);
    void verifyInsideScreen(TrayAppSession& session, const TrayAppSession::WindowId& menu);
    void chooseIn(TrayAppSession& session, const QStringList& path);
};

void TestMenuInUse::initTestCase() {
    if (const QString missing = TrayAppSession::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestMenuInUse::verifyInsideScreen(TrayAppSession& session, const TrayAppSession::WindowId& menu) {
    const auto screen = DesktopDriver::screenGeometry();
    QVERIFY(screen);
    const auto shown = session.steadyGeometry(menu);
    QVERIFY(shown);
    QVERIFY2(screen->contains(*shown), qPrintable(QStringLiteral("menu at %1,%2 %3x%4")
                                                      .arg(shown->x())
                                                      .arg(shown->y())
                                                      .arg(shown->width())
                                                      .arg(shown->height())));
}

std::optional<TrayAppSession::WindowId> TestMenuInUse::openMenu(TrayAppSession& session) {
    const auto menu = session.openMenuFromTray();
    if (!menu)
        return std::nullopt;
    verifyInsideScreen(session, *menu);
    return QTest::currentTestFailed() ? std::nullopt : menu;
}

// Through the submenus to the entry, with the pointer as a person moves it.
void TestMenuInUse::chooseIn(TrayAppSession& session, const QStringList& path) {
    auto menu = openMenu(session);
    QVERIFY(menu);
    for (const QString& submenu : path.mid(0, path.size() - 1)) {
        menu = session.openSubmenu(*menu, submenu);
        QVERIFY2(menu, qPrintable(submenu));
        verifyInsideScreen(session, *menu);
    }
    QVERIFY2(session.choose(*menu, path.last()), qPrintable(path.last()));
}

void TestMenuInUse::everyChoiceShowsInTheNextMenu_data() {
    QTest::addColumn<int>("lamps");
    QTest::newRow("3 lamps") << 3;
    QTest::newRow("9 lamps") << 9;
}

void TestMenuInUse::everyChoiceShowsInTheNextMenu() {
    QFETCH(int, lamps);
    TrayAppSession session;
    QVERIFY(session.launchPaired(lamps));
    // The menu opens by itself at launch, before the bridge has answered, and grows.
    const auto atLaunch = session.waitForOpenMenu();
    QVERIFY(atLaunch);
    QVERIFY(session.waitForText(*atLaunch, "Living Room"));
    verifyInsideScreen(session, *atLaunch);

    chooseIn(session, {"All", "On"});
    QTRY_VERIFY_WITH_TIMEOUT(everyLampIs(session, lamps, true), 15000);
    auto menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Active - On"));
    QVERIFY(!anyLineHolds(shownLines(*menu), "Active - Off"));

    chooseIn(session, {"All", "Off"});
    QTRY_VERIFY_WITH_TIMEOUT(everyLampIs(session, lamps, false), 15000);
    menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Active - Off"));
    QVERIFY(!anyLineHolds(shownLines(*menu), "Active - On"));

    chooseIn(session, {"Create Group"});
    menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Group 1"));

    chooseIn(session, {"Create Preset"});
    menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Preset 1"));

    chooseIn(session, {"Random Mode", "On"});
    menu = openMenu(session);
    QVERIFY(menu);
    auto modes = session.openSubmenu(*menu, "Random Mode");
    QVERIFY(modes);
    // The check mark stands before "On" now, and "Off" stands alone.
    QVERIFY(session.waitForLine(
        *modes, [](const QString& line) { return ScreenText::holds(line, "On") && line.trimmed() != "On"; }));
    QVERIFY(session.waitForLine(*modes, [](const QString& line) { return line.trimmed() == "Off"; }));
    chooseIn(session, {"Random Mode", "Off"});

    // The key equivalent shown beside "Create Group", pressed while the menu is open.
    menu = openMenu(session);
    QVERIFY(menu);
    DesktopDriver::key("ctrl+shift+g");
    QTRY_VERIFY_WITH_TIMEOUT(session.storedLampsOfGroup("Group 2").has_value(), 15000);
    menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Group 2"));
    QVERIFY(session.closeMenus());
}

// The host tells nothing of where its icon is: the menu opens at the pointer, which has just
// clicked the icon in a panel at the bottom right, and stays inside the screen as it grows.
void TestMenuInUse::asAStatusNotifierItemInABottomPanel() {
    PrivateSessionBus bus;
    QVERIFY2(bus.isRunning(), "needs dbus-daemon (scripts/install-deps)");
    FakeStatusNotifierHost host(bus.address());
    QVERIFY(host.isRegistered());
    const auto screen = DesktopDriver::screenGeometry();
    QVERIFY(screen);
    const QPoint icon(screen->right() - 12, screen->bottom() - 12);
    // The menu that opens by itself at launch opens there too, before the bridge has answered.
    DesktopDriver::moveTo(icon);
    TrayAppSession session;
    session.setSessionBus(bus.address());
    QVERIFY(session.launchPaired(9));
    QTRY_VERIFY_WITH_TIMEOUT(!host.registeredItems().isEmpty(), 15000);
    const auto atLaunch = session.waitForOpenMenu();
    QVERIFY(atLaunch);
    QVERIFY(session.waitForText(*atLaunch, "Living Room"));
    verifyInsideScreen(session, *atLaunch);
    const auto clickIcon = [&]() -> std::optional<TrayAppSession::WindowId> {
        if (!session.closeMenus())
            return std::nullopt;
        DesktopDriver::moveTo(icon);
        if (!host.activateItem(icon))
            return std::nullopt;
        return session.waitForOpenMenu();
    };

    auto menu = clickIcon();
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Create Group"));
    verifyInsideScreen(session, *menu);
    QVERIFY(session.choose(*menu, "Create Group"));
    QTRY_VERIFY_WITH_TIMEOUT(session.storedLampsOfGroup("Group 1").has_value(), 15000);
    menu = clickIcon();
    QVERIFY(menu);
    QVERIFY(session.waitForText(*menu, "Group 1"));
    verifyInsideScreen(session, *menu);
    QVERIFY(session.closeMenus());
}

// The first lamp's slider lies under its bar, below the lamp's entry. A click on it moves it; the
// wheel there moves nothing, though it may scroll the menu.
void TestMenuInUse::wheelOverALampSliderChangesNothing() {
    TrayAppSession session;
    QVERIFY(session.launchPaired(3));
    const auto menu = openMenu(session);
    QVERIFY(menu);
    const auto lampEntry = session.waitForText(*menu, "Living Room");
    QVERIFY(lampEntry);
    // Below the entry's text come the rest of its line, the bar and the slider's groove.
    const QPoint onSlider(lampEntry->left() + 60, lampEntry->bottom() + 28);
    const int before = stateWrites(session);
    DesktopDriver::click(onSlider);
    QTRY_VERIFY_WITH_TIMEOUT(stateWrites(session) > before, 15000);
    QTest::qWait(1000);
    const int afterClick = stateWrites(session);
    DesktopDriver::scroll(onSlider, 3);
    DesktopDriver::scroll(onSlider, -3);
    QTest::qWait(2000);
    QCOMPARE(stateWrites(session), afterClick);
    QVERIFY(session.closeMenus());
}

void TestMenuInUse::windowTitlesHoldNoControlCharacters() {
    TrayAppSession session;
    QVERIFY(session.launchPaired(3));
    for (const QString& entry : {QStringLiteral("Set Alarm"), QStringLiteral("Rename Lamp")}) {
        const QList<TrayAppSession::WindowId> before = session.openWindows();
        const auto menu = openMenu(session);
        QVERIFY(menu);
        const auto lampMenu = session.openSubmenu(*menu, "Kitchen");
        QVERIFY(lampMenu);
        QVERIFY(session.choose(*lampMenu, entry));
        // The new window bears the lamp's label as the menu shows it: its blank, its name and
        // nothing else.
        QStringList titles;
        const bool titled = QTest::qWaitFor(
            [&] {
                titles.clear();
                for (const TrayAppSession::WindowId& window : session.openWindows()) {
                    if (!before.contains(window))
                        titles << DesktopDriver::titleOf(window).value_or(QString());
                }
                return titles.contains(QStringLiteral(" Kitchen"));
            },
            15000);
        QVERIFY2(titled, qPrintable(entry + ": " + titles.join(" | ")));
    }
}

// Without the option the bulb shows, yellow; with it the lamps symbol, black.
void TestMenuInUse::iconAfterRestartIsTheOnesTheOptionNames() {
    TrayAppSession session;
    QVERIFY(session.launchPaired(1));
    auto icon = DesktopDriver::trayIconOf("lumetta");
    QVERIFY(icon);
    QTRY_VERIFY_WITH_TIMEOUT(yellowShare(*icon) > 0.1, 10000);

    auto menu = openMenu(session);
    QVERIFY(menu);
    QVERIFY(session.choose(*menu, "Quit"));
    QVERIFY(session.waitForExit());
    QVERIFY(session.storeSetting(LumettaUseBlackAndWhiteMenuBarIcons, true));
    QVERIFY(session.launch());
    icon = DesktopDriver::trayIconOf("lumetta");
    QVERIFY(icon);
    QTRY_VERIFY_WITH_TIMEOUT(yellowShare(*icon) >= 0 && yellowShare(*icon) < 0.02, 10000);
}

QTEST_GUILESS_MAIN(TestMenuInUse)
#include "tst_menu_in_use.moc"
