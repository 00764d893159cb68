// A first run as a user meets it on a desktop with a tray: the preferences open, discovery finds
// the simulated bridge, pairing succeeds once its link button has been pressed, Save stores the
// bridge, a click on the tray icon opens the menu, and Quit ends the program.
#include "support/TrayAppSession.h"

#include "model/SettingsKeys.h"

#include <QtTest>

class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void preferencesPairAndSave();
    void trayClickOpensMenu();
    void quitEndsProgram();

private:
    TrayAppSession m_session;
    std::optional<TrayAppSession::WindowId> m_menu;
};

void TestFirstRun::initTestCase() {
    if (const QString missing = TrayAppSession::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_session.bridge.start(3));
    QVERIFY(m_session.launch());
}

void TestFirstRun::preferencesPairAndSave() {
    const auto preferences = m_session.waitForWindow("Lumetta Preferences");
    QVERIFY(preferences);
    const auto sheet = m_session.waitForWindow("Find Hue Bridge");
    QVERIFY(sheet);
    QVERIFY(m_session.waitForText(*sheet, "Found Hue at " + m_session.bridge.hostWithPort(), 30000));
    QVERIFY(TrayAppSession::shot("preferences", {*preferences, *sheet}));

    QVERIFY(m_session.choose(*sheet, "Save"));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.storedSetting(LumettaHostPrefKey), m_session.bridge.hostWithPort(), 10000);
    // The username the bridge gave out at the registration is the one kept.
    const QString username = m_session.storedSetting(LumettaAPIUsernamePrefKey);
    QVERIFY(!username.isEmpty());
    bool readWithIt = false;
    for (const auto& request : m_session.bridge.requests())
        readWithIt = readWithIt || (request.method == "GET" && request.path == "/api/" + username);
    QVERIFY(readWithIt);
}

void TestFirstRun::trayClickOpensMenu() {
    QVERIFY(m_session.closeMenus());
    m_menu = m_session.openMenuFromTray();
    QVERIFY(m_menu);
    QVERIFY(m_session.waitForText(*m_menu, "Preferences..."));
    QVERIFY(TrayAppSession::shot("menu", {*m_menu}));
}

void TestFirstRun::quitEndsProgram() {
    QVERIFY(m_menu);
    QVERIFY(m_session.choose(*m_menu, "Quit"));
    QVERIFY(m_session.waitForExit());
}

QTEST_GUILESS_MAIN(TestFirstRun)
#include "tst_first_run.moc"
