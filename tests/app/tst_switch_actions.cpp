// The menu's switching and brightness actions, sent from real sliders and menu entries to the
// delegate and checked at the simulated bridge.
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "support/DelegateActionFixture.h"
#include "support/DragChecks.h"

#include <QJsonObject>
#include <QSlider>
#include <QtTest>

// init adds a group "Three" holding every lamp and a group "Empty" with no members. Each test then
// drives one delegate action and checks the reads and writes at the simulated bridge.
class TestSwitchActions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fixture.reset(); }
    void brightnessReachesItsTarget_data();
    void brightnessReachesItsTarget();
    void switchingReachesItsTarget_data();
    void switchingReachesItsTarget();
    void turnoffReversesWhatTheBridgeReportsNow_data();
    void turnoffReversesWhatTheBridgeReportsNow();
    void sliderValueIsTakenWhenTheActionRuns();
    void dragSendsFewValuesAndEndsOnTheLast_data();
    void dragSendsFewValuesAndEndsOnTheLast();

private:
    std::unique_ptr<DelegateActionFixture> m_fixture;
};

void TestSwitchActions::init() {
    m_fixture = std::make_unique<DelegateActionFixture>();
    m_fixture->addGroup("Three", {"0", "1", "2"});
    m_fixture->addGroup("Empty", {});
}

void TestSwitchActions::brightnessReachesItsTarget_data() {
    // For a lamp slider the tip is the lamp's zero-based index; for a group slider it is the
    // group's name. "reads" is the number of bridge reads the action must make.
    QTest::addColumn<QString>("slider"); // lamp, all or group
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("value");
    QTest::addColumn<BridgeSituation>("bridge");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("lamps");
    QTest::addColumn<bool>("lampsOn");
    const QList<int> all{1, 2, 3};
    const QList<int> none;
    QTest::newRow("lamp that is on") << "lamp"
                                     << "1" << 200 << BridgeSituation::Answering << 1 << QList<int>{2} << true;
    QTest::newRow("lamp that is off is switched on")
        << "lamp"
        << "1" << 200 << BridgeSituation::Answering << 1 << QList<int>{2} << false;
    // Zero-based tip "3" would be a fourth lamp, so one read is made and nothing is written.
    QTest::newRow("lamp past the end") << "lamp"
                                       << "3" << 200 << BridgeSituation::Answering << 1 << none << false;
    QTest::newRow("lamp, username refused") << "lamp"
                                            << "1" << 200 << BridgeSituation::RefusingUsername << 1 << none << false;
    // A value of 0 writes only bri to lamps that are on; it does not switch them off.
    QTest::newRow("All at 0: brightness only") << "all"
                                               << "" << 0 << BridgeSituation::Answering << 1 << all << true;
    QTest::newRow("All at 0, lamps off: switched on") << "all"
                                                      << "" << 0 << BridgeSituation::Answering << 1 << all << false;
    QTest::newRow("All, bridge unreachable") << "all"
                                             << "" << 90 << BridgeSituation::Unreachable << 0 << none << false;
    // A group read is made per member: "Kitchen" has two members, lamps 1 and 3, so two reads.
    QTest::newRow("group: one read per member")
        << "group"
        << "Kitchen" << 128 << BridgeSituation::Answering << 2 << QList<int>{1, 3} << false;
    QTest::newRow("two groups of one name")
        << "group"
        << "Twice" << 255 << BridgeSituation::Answering << 2 << QList<int>{2, 3} << false;
    // An unknown name and an empty group both end before any read.
    QTest::newRow("a name no group has reads nothing")
        << "group"
        << "Cellar" << 10 << BridgeSituation::Answering << 0 << none << false;
    QTest::newRow("group without members reads nothing")
        << "group"
        << "Empty" << 10 << BridgeSituation::Answering << 0 << none << false;
    QTest::newRow("group, username refused")
        << "group"
        << "Kitchen" << 10 << BridgeSituation::RefusingUsername << 2 << none << false;
}

void TestSwitchActions::brightnessReachesItsTarget() {
    QFETCH(QString, slider);
    QFETCH(QString, toolTip);
    QFETCH(int, value);
    QFETCH(BridgeSituation, bridge);
    QFETCH(int, reads);
    QFETCH(QList<int>, lamps);
    QFETCH(bool, lampsOn);
    m_fixture->setBridgeSituation(bridge);
    for (int lamp = 1; lamp <= 3; ++lamp)
        m_fixture->bridge.sim.setLightState(lamp, {{"on", lampsOn}});
    // A standalone slider with the menu sliders' 0 to 255 range stands in for the real control.
    QSlider control;
    control.setRange(0, 255);
    control.setValue(value);
    control.setToolTip(toolTip);
    auto& delegate = m_fixture->delegate;

    if (slider == "lamp")
        delegate.sliderDidMove(&control);
    else if (slider == "all")
        delegate.sliderDidMoveAll(&control);
    else
        delegate.sliderDidMoveGroup(&control);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), reads);
    QCOMPARE(m_fixture->lampsWrittenSorted(), lamps);
    // Lamps already on get bri alone, and lamps that are off are also switched on; for example,
    // 200 on an off lamp gives {"on": true, "bri": 200}.
    const QJsonObject body = lampsOn ? QJsonObject{{"bri", value}} : QJsonObject{{"on", true}, {"bri", value}};
    for (const QJsonObject& written : m_fixture->stateWriteBodies())
        QCOMPARE(written, body);
    // The error list is checked only for rows whose bridge answers normally.
    if (bridge == BridgeSituation::Answering)
        QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestSwitchActions::switchingReachesItsTarget_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<BridgeSituation>("bridge");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("lamps");
    QTest::addColumn<bool>("on");
    const QList<int> all{1, 2, 3};
    const QList<int> none;
    // Reads again follow the number of members: three for "Three", two for "Kitchen", and one for
    // All.
    QTest::newRow("groupOff, three members") << "groupOff"
                                             << "Three" << BridgeSituation::Answering << 3 << all << false;
    QTest::newRow("groupOn") << "groupOn"
                             << "Kitchen" << BridgeSituation::Answering << 2 << QList<int>{1, 3} << true;
    QTest::newRow("groupOn, two groups of one name")
        << "groupOn"
        << "Twice" << BridgeSituation::Answering << 2 << QList<int>{2, 3} << true;
    QTest::newRow("groupOn, a name no group has") << "groupOn"
                                                  << "Cellar" << BridgeSituation::Answering << 0 << none << true;
    QTest::newRow("groupOff, group without members") << "groupOff"
                                                     << "Empty" << BridgeSituation::Answering << 0 << none << false;
    QTest::newRow("groupOff, username refused") << "groupOff"
                                                << "Kitchen" << BridgeSituation::RefusingUsername << 2 << none << false;
    QTest::newRow("allOn") << "allOn"
                           << "" << BridgeSituation::Answering << 1 << all << true;
    QTest::newRow("allOff") << "allOff"
                            << "" << BridgeSituation::Answering << 1 << all << false;
    QTest::newRow("allOn, username refused") << "allOn"
                                             << "" << BridgeSituation::RefusingUsername << 1 << none << true;
    QTest::newRow("allOff, bridge unreachable") << "allOff"
                                                << "" << BridgeSituation::Unreachable << 0 << none << false;
}

void TestSwitchActions::switchingReachesItsTarget() {
    QFETCH(QString, action);
    QFETCH(QString, toolTip);
    QFETCH(BridgeSituation, bridge);
    QFETCH(int, reads);
    QFETCH(QList<int>, lamps);
    QFETCH(bool, on);
    m_fixture->setBridgeSituation(bridge);
    // The title only mirrors the row; the method called decides on or off, and the tip names the
    // group.
    MenuItem entry(action == "groupOn" ? "On" : "Off");
    entry.setToolTip(toolTip);
    auto& delegate = m_fixture->delegate;

    if (action == "groupOn")
        delegate.groupOn(&entry);
    else if (action == "groupOff")
        delegate.groupOff(&entry);
    else if (action == "allOn")
        delegate.allOn();
    else
        delegate.allOff();

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), reads);
    QCOMPARE(m_fixture->lampsWrittenSorted(), lamps);
    for (const QJsonObject& body : m_fixture->stateWriteBodies())
        QCOMPARE(body, (QJsonObject{{"on", on}}));
}

// The entry's title was made with the menu; the bridge may have changed the lamp since.
void TestSwitchActions::turnoffReversesWhatTheBridgeReportsNow_data() {
    // turnoff writes the opposite of the state the bridge reports now, not the state the title
    // names; "Turn Off" on a lamp already off writes {"on": true}.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("onAtTheBridge");
    QTest::addColumn<QList<QJsonObject>>("bodies");
    QTest::newRow("Turn Off, switched off elsewhere") << "Turn Off"
                                                      << "1" << false << QList<QJsonObject>{{{"on", true}}};
    QTest::newRow("Turn On, switched on elsewhere") << "Turn On"
                                                    << "1" << true << QList<QJsonObject>{{{"on", false}}};
    QTest::newRow("Turn Off, still on") << "Turn Off"
                                        << "1" << true << QList<QJsonObject>{{{"on", false}}};
    // Tip "7" names a lamp the bridge lacks: one read is made and no write follows.
    QTest::newRow("lamp gone from the bridge") << "Turn Off"
                                               << "7" << true << QList<QJsonObject>{};
}

void TestSwitchActions::turnoffReversesWhatTheBridgeReportsNow() {
    QFETCH(QString, title);
    QFETCH(QString, toolTip);
    QFETCH(bool, onAtTheBridge);
    QFETCH(QList<QJsonObject>, bodies);
    m_fixture->bridge.sim.setLightState(2, {{"on", onAtTheBridge}});
    MenuItem entry(title);
    entry.setToolTip(toolTip);

    m_fixture->delegate.turnoff(&entry);

    QVERIFY(BridgeFixture::waitUntilIdle());
    // Every row reads the lamp once before it decides what to write.
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(m_fixture->stateWriteBodies(), bodies);
    if (!bodies.isEmpty())
        QCOMPARE(m_fixture->lampsWritten(), QList<int>{2});
}

// A value sent keeps what the slider showed when it was sent, whatever the slider shows later.
void TestSwitchActions::sliderValueIsTakenWhenTheActionRuns() {
    // A 100 ms reply delay keeps the request in flight while the slider moves on to 250; the body
    // still carries 40.
    m_fixture->bridge.sim.setReplyDelay(100);
    QSlider slider;
    slider.setRange(0, 255);
    slider.setToolTip("0");
    slider.setValue(40);

    m_fixture->delegate.sliderDidMove(&slider);
    slider.setValue(250);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->stateWriteBodies(), (QList<QJsonObject>{{{"on", true}, {"bri", 40}}}));
}

void TestSwitchActions::dragSendsFewValuesAndEndsOnTheLast_data() {
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QList<int>>("lamps");
    QTest::newRow("lamp") << "lamp"
                          << "1" << QList<int>{2};
    QTest::newRow("All") << "all"
                         << "" << QList<int>{1, 2, 3};
    QTest::newRow("group") << "group"
                           << "Kitchen" << QList<int>{1, 3};
}

// A bridge that takes 100 ms for every answer, and a half-second drag over 31 values: while one
// value is on its way only the newest waits, and the last one always reaches every lamp.
void TestSwitchActions::dragSendsFewValuesAndEndsOnTheLast() {
    QFETCH(QString, slider);
    QFETCH(QString, toolTip);
    QFETCH(QList<int>, lamps);
    m_fixture->bridge.sim.setReplyDelay(100);
    QSlider control;
    control.setRange(0, 255);
    control.setToolTip(toolTip);
    auto& delegate = m_fixture->delegate;
    // A pointer to member picks one of the three slider actions for the row, so the same loop
    // drives each of them.
    void (RZLumettaAppDelegate::*action)(QSlider*) = slider == "lamp"  ? &RZLumettaAppDelegate::sliderDidMove
                                                     : slider == "all" ? &RZLumettaAppDelegate::sliderDidMoveAll
                                                                       : &RZLumettaAppDelegate::sliderDidMoveGroup;
    // Thirty-one values, 100 to 130, are set one per 15 ms, while each bridge answer takes 100 ms.
    for (int value = 100; value <= 130; ++value) {
        control.setValue(value);
        (delegate.*action)(&control);
        QTest::qWait(15);
    }

    // The writes at the bridge are checked against the row's lamps, the 100 ms delay and the final
    // value 130.
    verifyDragEndedOnTheLast(m_fixture->bridge.sim, lamps, 100, 130);
}

QTEST_MAIN(TestSwitchActions)
#include "tst_switch_actions.moc"
