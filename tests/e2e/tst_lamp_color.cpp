// A lamp coloured from the tray menu as a user does it, seen in the simulated bridge's state: a
// colour typed into the lamp's hexadecimal entry and applied, and a click on its colour chart.
#include "support/LampRequests.h"
#include "support/TrayAppSession.h"

#include <QtTest>

namespace {

// The first lamp of the simulated bridge, its number there, and the state a new bridge gives it.
const QString firstLamp = QStringLiteral("Living Room");
constexpr int firstLampNumber = 1;

int stateWritesTo(SimBridgeProcess& bridge, int number) {
    return int(lampsOf(stateWrites(bridge.requests())).count(number));
}

} // namespace

class TestLampColor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hexEntryColorsLamp();
    void chartClickColorsLamp();

private:
    TrayAppSession m_session;
};

void TestLampColor::initTestCase() {
    if (const QString missing = TrayAppSession::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_session.launchPaired(3));
}

void TestLampColor::hexEntryColorsLamp() {
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    const auto lampMenu = m_session.openSubmenu(*menu, firstLamp);
    QVERIFY(lampMenu);
    QVERIFY(m_session.waitForText(*lampMenu, "Set with Hex Color"));
    QVERIFY(TrayAppSession::shot("lamp-submenu", {*menu, *lampMenu}));

    const auto hexMenu = m_session.openSubmenu(*lampMenu, "Set with Hex Color");
    QVERIFY(hexMenu);
    const auto label = m_session.waitForText(*hexMenu, "Hex Color Value");
    const auto apply = m_session.waitForText(*hexMenu, "Apply");
    QVERIFY(label && apply);
    // The text field has no text of its own: it sits between the label and the button.
    DesktopDriver::click({apply->center().x(), (label->bottom() + apply->top()) / 2});
    DesktopDriver::type("00ff00");
    QVERIFY(m_session.waitForText(*hexMenu, "00ff00"));
    QVERIFY(m_session.choose(*hexMenu, "Apply"));

    // Green: hue 120° × 182, full saturation and brightness.
    QTRY_COMPARE_WITH_TIMEOUT(m_session.bridge.lampState(firstLampNumber).value("hue").toInt(), 21840, 15000);
    const QJsonObject state = m_session.bridge.lampState(firstLampNumber);
    QCOMPARE(state.value("sat").toInt(), 255);
    QCOMPARE(state.value("bri").toInt(), 255);
}

void TestLampColor::chartClickColorsLamp() {
    const auto menu = m_session.openMenuFromTray();
    QVERIFY(menu);
    const auto lampMenu = m_session.openSubmenu(*menu, firstLamp);
    QVERIFY(lampMenu);
    // The hue and saturation chart has no text: it fills the entry between its heading and the
    // colour temperature heading.
    const auto heading = m_session.waitForText(*lampMenu, "Color");
    const auto nextHeading = m_session.waitForText(*lampMenu, "Color Temperature");
    QVERIFY(heading && nextHeading);
    const int writesBefore = stateWritesTo(m_session.bridge, firstLampNumber);
    const QJsonObject before = m_session.bridge.lampState(firstLampNumber);
    DesktopDriver::click({nextHeading->center().x(), (heading->bottom() + nextHeading->top()) / 2});

    QTRY_VERIFY_WITH_TIMEOUT(stateWritesTo(m_session.bridge, firstLampNumber) > writesBefore, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.bridge.lampState(firstLampNumber).value("hue") != before.value("hue") ||
                                 m_session.bridge.lampState(firstLampNumber).value("sat") != before.value("sat"),
                             15000);
}

QTEST_GUILESS_MAIN(TestLampColor)
#include "tst_lamp_color.moc"
