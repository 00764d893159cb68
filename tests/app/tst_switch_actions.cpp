// The menu's switching and brightness actions, sent from real sliders and menu entries to the
// delegate and checked at the simulated bridge.
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "support/DelegateActionFixture.h"

#include <QJsonObject>
#include <QSlider>
#include <QtTest>

class SwitchActionsTest : public QObject {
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

private:
    std::unique_ptr<DelegateActionFixture> m_fixture;
};

void SwitchActionsTest::init() {
    m_fixture = std::make_unique<DelegateActionFixture>();
    m_fixture->addGroup("Three", {"0", "1", "2"});
    m_fixture->addGroup("Empty", {});
}

void SwitchActionsTest::brightnessReachesItsTarget_data() {
    QTest::addColumn<QString>("slider"); // lamp, all or group
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bridge");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("lamps");
    const QList<int> all{1, 2, 3};
    const QList<int> none;
    QTest::newRow("lamp") << "lamp"
                          << "1" << 200 << "ok" << 1 << QList<int>{2};
    QTest::newRow("lamp past the end") << "lamp"
                                       << "3" << 200 << "ok" << 1 << none;
    QTest::newRow("lamp, username refused") << "lamp"
                                            << "1" << 200 << "refused" << 1 << none;
    QTest::newRow("All at 0: brightness only") << "all"
                                               << "" << 0 << "ok" << 1 << all;
    QTest::newRow("All, bridge unreachable") << "all"
                                             << "" << 90 << "unreachable" << 0 << none;
    QTest::newRow("group: one read per member") << "group"
                                                << "Kitchen" << 128 << "ok" << 2 << QList<int>{1, 3};
    QTest::newRow("two groups of one name") << "group"
                                            << "Twice" << 255 << "ok" << 2 << QList<int>{2, 3};
    QTest::newRow("a name no group has reads nothing") << "group"
                                                       << "Cellar" << 10 << "ok" << 0 << none;
    QTest::newRow("group without members reads nothing") << "group"
                                                         << "Empty" << 10 << "ok" << 0 << none;
    QTest::newRow("group, username refused") << "group"
                                             << "Kitchen" << 10 << "refused" << 2 << none;
}

void SwitchActionsTest::brightnessReachesItsTarget() {
    QFETCH(QString, slider);
    QFETCH(QString, toolTip);
    QFETCH(int, value);
    QFETCH(QString, bridge);
    QFETCH(int, reads);
    QFETCH(QList<int>, lamps);
    m_fixture->setBridgeSituation(bridge);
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
    for (const QJsonObject& body : m_fixture->stateWriteBodies())
        QCOMPARE(body, (QJsonObject{{"bri", value}}));
}

void SwitchActionsTest::switchingReachesItsTarget_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("bridge");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("lamps");
    QTest::addColumn<bool>("on");
    const QList<int> all{1, 2, 3};
    const QList<int> none;
    QTest::newRow("groupOff, three members") << "groupOff"
                                             << "Three"
                                             << "ok" << 3 << all << false;
    QTest::newRow("groupOn") << "groupOn"
                             << "Kitchen"
                             << "ok" << 2 << QList<int>{1, 3} << true;
    QTest::newRow("groupOn, two groups of one name") << "groupOn"
                                                     << "Twice"
                                                     << "ok" << 2 << QList<int>{2, 3} << true;
    QTest::newRow("groupOn, a name no group has") << "groupOn"
                                                  << "Cellar"
                                                  << "ok" << 0 << none << true;
    QTest::newRow("groupOff, group without members") << "groupOff"
                                                     << "Empty"
                                                     << "ok" << 0 << none << false;
    QTest::newRow("groupOff, username refused") << "groupOff"
                                                << "Kitchen"
                                                << "refused" << 2 << none << false;
    QTest::newRow("allOn") << "allOn"
                           << ""
                           << "ok" << 1 << all << true;
    QTest::newRow("allOff") << "allOff"
                            << ""
                            << "ok" << 1 << all << false;
    QTest::newRow("allOn, username refused") << "allOn"
                                             << ""
                                             << "refused" << 1 << none << true;
    QTest::newRow("allOff, bridge unreachable") << "allOff"
                                                << ""
                                                << "unreachable" << 0 << none << false;
}

void SwitchActionsTest::switchingReachesItsTarget() {
    QFETCH(QString, action);
    QFETCH(QString, toolTip);
    QFETCH(QString, bridge);
    QFETCH(int, reads);
    QFETCH(QList<int>, lamps);
    QFETCH(bool, on);
    m_fixture->setBridgeSituation(bridge);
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
void SwitchActionsTest::turnoffReversesWhatTheBridgeReportsNow_data() {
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
    QTest::newRow("lamp gone from the bridge") << "Turn Off"
                                               << "7" << true << QList<QJsonObject>{};
}

void SwitchActionsTest::turnoffReversesWhatTheBridgeReportsNow() {
    QFETCH(QString, title);
    QFETCH(QString, toolTip);
    QFETCH(bool, onAtTheBridge);
    QFETCH(QList<QJsonObject>, bodies);
    m_fixture->bridge.sim.setLightState(2, {{"on", onAtTheBridge}});
    MenuItem entry(title);
    entry.setToolTip(toolTip);

    m_fixture->delegate.turnoff(&entry);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(m_fixture->stateWriteBodies(), bodies);
    if (!bodies.isEmpty())
        QCOMPARE(m_fixture->lampsWritten(), QList<int>{2});
}

// A slider dragged on while the read is out sends a read of its own; this one keeps its value.
void SwitchActionsTest::sliderValueIsTakenWhenTheActionRuns() {
    m_fixture->bridge.sim.setReplyDelay(100);
    QSlider slider;
    slider.setRange(0, 255);
    slider.setToolTip("0");
    slider.setValue(40);

    m_fixture->delegate.sliderDidMove(&slider);
    slider.setValue(250);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->stateWriteBodies(), (QList<QJsonObject>{{{"bri", 40}}}));
}

QTEST_MAIN(SwitchActionsTest)
#include "tst_switch_actions.moc"
