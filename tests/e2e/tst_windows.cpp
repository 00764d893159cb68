// The windows a user opens from the tray menu: the single-lamp window from "Change Colors", which
// lists the bridge's lamps, and a lamp's alarm and rename windows from its submenu. Quit with all
// three open ends the program.
#include "support/TrayAppSession.h"

#include <QtTest>

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void singleLampWindowListsLamps();
    void lampWindowsOpenFromItsSubmenu_data();
    void lampWindowsOpenFromItsSubmenu();
    void quitWithTheWindowsOpenEnds();

private:
    TrayAppSession m_session;
    // Windows recorded by each slot in the order QtTest runs them, which is declaration order: one
    // from singleLampWindowListsLamps, then one per data row of lampWindowsOpenFromItsSubmenu.
    // quitWithTheWindowsOpenEnds needs all three.
    QList<TrayAppSession::WindowId> m_opened;
};

void TestWindows::initTestCase() {
    // A non-empty missingTools text skips every slot of the class before anything is launched.
    if (const QString missing = TrayAppSession::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_session.launchPaired(3));
}

void TestWindows::singleLampWindowListsLamps() {
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Change Colors"));
    const auto window = m_session.waitForWindow("Change Colors");
    QVERIFY(window);
    QVERIFY(m_session.waitForText(*window, "Living Room"));
    QVERIFY(TrayAppSession::shot("single-lamp-window", {*window}));
    m_opened << *window;
}

void TestWindows::lampWindowsOpenFromItsSubmenu_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shownInWindow");
    // Each row names an entry of the Kitchen lamp's submenu and a text that must appear in the
    // window that entry opens.
    QTest::newRow("alarm") << "Set Alarm"
                           << "Switch off";
    QTest::newRow("rename") << "Rename Lamp"
                            << "New name";
}

void TestWindows::lampWindowsOpenFromItsSubmenu() {
    QFETCH(QString, entry);
    QFETCH(QString, shownInWindow);
    // Taken before the menu opens, so waitForNewWindow can tell the new window from those already
    // open: the single-lamp window, and for the rename row also the alarm window.
    const QList<TrayAppSession::WindowId> before = m_session.openWindows();
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    const auto lampMenu = m_session.openSubmenu(*menu, "Kitchen");
    QVERIFY(lampMenu);
    QVERIFY(m_session.choose(*lampMenu, entry));
    const auto window = m_session.waitForNewWindow(before);
    QVERIFY(window);
    QVERIFY(m_session.waitForText(*window, shownInWindow));
    m_opened << *window;
}

void TestWindows::quitWithTheWindowsOpenEnds() {
    // 3 is the single-lamp window plus the alarm and rename rows; a row that failed before
    // recording leaves fewer.
    QCOMPARE(m_opened.size(), 3);
    const QList<TrayAppSession::WindowId> open = m_session.openWindows();
    // Each recorded window must still be open, so Quit is tried with all three showing and not
    // after one of them has closed.
    for (const TrayAppSession::WindowId& window : std::as_const(m_opened))
        QVERIFY(open.contains(window));
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Quit"));
    QVERIFY(m_session.waitForExit());
}

QTEST_GUILESS_MAIN(TestWindows)
#include "tst_windows.moc"
