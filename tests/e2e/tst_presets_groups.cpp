// Presets and groups as a user keeps them from the tray menu: both survive a quit and a new start
// of the program, and a second start beside the running copy, which only opens that copy's menu;
// the preset, chosen, puts the lamps back as they were when it was made; the group lists every
// lamp with a check box, and ticking one keeps the lamp in the group.
#include "support/TrayAppSession.h"

#include <QtTest>

namespace {

// The first lamp when the preset is made: a preset gives a lamp that was on its colour back.
const QJsonObject firstLampInPreset{{"hue", 30030}, {"sat", 200}, {"bri", 180}};

QJsonObject colorOf(const QJsonObject& state) {
    return {{"hue", state.value("hue")}, {"sat", state.value("sat")}, {"bri", state.value("bri")}};
}

} // namespace

class TestPresetsGroups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void presetAndGroupCreated();
    void presetAndGroupKeptAcrossRestart();
    void secondStartOpensTheRunningCopysMenu();
    void presetPutsLampsBack();
    void groupKeepsTickedLamp();

private:
    TrayAppSession m_session;
};

void TestPresetsGroups::initTestCase() {
    if (const QString missing = TrayAppSession::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_session.launchPaired(3));
}

void TestPresetsGroups::presetAndGroupCreated() {
    QJsonObject on = firstLampInPreset;
    on.insert("on", true);
    QVERIFY(m_session.bridge.putLampState(1, on));
    auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Create Preset"));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.storedPresetNames(), QStringList{"Preset 1"}, 15000);

    menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Create Group"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session.storedLampsOfGroup("Group 1") == QStringList(), 15000);
}

void TestPresetsGroups::presetAndGroupKeptAcrossRestart() {
    // Another client changes the first lamp after the preset was made.
    const QJsonObject changed{{"hue", 1000}, {"sat", 20}, {"bri", 30}};
    QVERIFY(m_session.bridge.putLampState(1, changed));
    QCOMPARE(colorOf(m_session.bridge.lampState(1)), changed);

    auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Quit"));
    QVERIFY(m_session.waitForExit());
    QVERIFY(m_session.launch());
    menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.waitForText(*menu, "Preset 1"));
    QVERIFY(m_session.waitForText(*menu, "Group 1"));
}

// The running copy goes on to save its group (groupKeepsTickedLamp).
void TestPresetsGroups::secondStartOpensTheRunningCopysMenu() {
    QVERIFY(m_session.closeMenus());
    const auto second = m_session.startAgain();
    QVERIFY(second);
    QCOMPARE(second->exitCode, 0);
    QVERIFY2(second->standardError.contains("Lumetta is running already; its menu opens in the tray."),
             qPrintable(second->standardError));
    const auto menu = m_session.waitForOpenMenu();
    QVERIFY(menu);
    QVERIFY(m_session.waitForText(*menu, "Group 1"));
    QVERIFY(m_session.isRunning());
    QCOMPARE(m_session.storedPresetNames(), QStringList{"Preset 1"});
    QCOMPARE(m_session.storedLampsOfGroup("Group 1"), std::optional(QStringList()));
    QVERIFY(m_session.closeMenus());
}

void TestPresetsGroups::presetPutsLampsBack() {
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    QVERIFY(m_session.choose(*menu, "Preset 1"));
    QTRY_COMPARE_WITH_TIMEOUT(colorOf(m_session.bridge.lampState(1)), firstLampInPreset, 15000);
}

void TestPresetsGroups::groupKeepsTickedLamp() {
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    const auto groupMenu = m_session.openSubmenu(*menu, "Group 1");
    QVERIFY(groupMenu);
    // The rebuild's read appends one check box per lamp to the group, titled with its label.
    const auto title = m_session.waitForText(*groupMenu, "Kitchen");
    QVERIFY(title);
    // The box itself, left of its title.
    DesktopDriver::click({title->left() - 18, title->center().y()});
    QTRY_VERIFY_WITH_TIMEOUT(m_session.storedLampsOfGroup("Group 1") == QStringList{"1"}, 15000);
}

QTEST_GUILESS_MAIN(TestPresetsGroups)
#include "tst_presets_groups.moc"
