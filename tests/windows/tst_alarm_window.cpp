// The alarm window against the simulated bridge: which lamps flash at opening, one schedule per
// target lamp with its name, description, switch and UTC time, and the stop of a lamp's flash.
#include "model/RZLumettaGroupStore.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "windows/TimerWindowController.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <ctime>

namespace {

using Groups = QList<QPair<QString, QStringList>>;

QString label(const QString& name) {
    return QStringLiteral(" %1\n\t").arg(name);
}

} // namespace

class TestAlarmWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void targets_data();
    void targets();
    void scheduleBody_data();
    void scheduleBody();
    void replyAfterCloseStillSchedules();
    void closedByUserSchedulesNothing();
    void fieldsHoldOrdinaryTexts();

private:
    TimerWindowController* open(const QString& name, const QString& name2 = {});
    QAbstractButton* matrixRow(int row) const;
    void set();

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::shared_ptr<TimerWindowController> m_controller;
};

// Local time runs two hours ahead of UTC all year.
void TestAlarmWindow::initTestCase() {
    qputenv("TZ", "XST-2");
    tzset();
}

void TestAlarmWindow::cleanup() {
    m_controller.reset();
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    m_fixture.reset();
}

TimerWindowController* TestAlarmWindow::open(const QString& name, const QString& name2) {
    m_controller = TimerWindowController::initWithWindowNibName(QStringLiteral("TimerWindowController"));
    m_controller->setName(name);
    if (!name2.isNull())
        m_controller->setName2(name2);
    m_controller->showWindow();
    BridgeFixture::waitUntilIdle();
    return m_controller.get();
}

QAbstractButton* TestAlarmWindow::matrixRow(int row) const {
    return qobject_cast<QAbstractButton*>(m_controller->matrix()->layout()->itemAt(row)->widget());
}

void TestAlarmWindow::set() {
    m_controller->window()->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
}

void TestAlarmWindow::targets_data() {
    QTest::addColumn<QStringList>("lamps");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QList<int>>("targetLamps");
    QTest::addColumn<bool>("stopsFlash");

    const QStringList four{"Lamp 1", "Lamp 2", "Lamp 3", "Lamp 4"};
    QTest::newRow("All, one lamp") << QStringList{"Lamp 1"} << Groups{} << "All" << QString() << QList<int>{1} << false;
    QTest::newRow("All, four lamps") << four << Groups{} << "All" << QString() << QList<int>{1, 2, 3, 4} << false;
    QTest::newRow("group of 0 and 3") << four << Groups{{"Hall", {"0", "3"}}} << "Hall"
                                      << "Group" << QList<int>{1, 4} << false;
    QTest::newRow("two groups of one name")
        << four << Groups{{"Hall", {"1"}}, {"Den", {"0"}}, {"Hall", {"2"}}} << "Hall"
        << "Group" << QList<int>{2, 3} << false;
    QTest::newRow("group without lamps") << four << Groups{{"Empty", {}}} << "Empty"
                                         << "Group" << QList<int>{} << false;
    QTest::newRow("group member beyond the lamps") << four << Groups{{"Hall", {"7", "1"}}} << "Hall"
                                                   << "Group" << QList<int>{2} << false;
    QTest::newRow("no group of the name") << four << Groups{{"Hall", {"0"}}} << "Den"
                                          << "Group" << QList<int>{} << false;
    QTest::newRow("group named All") << four << Groups{{"All", {"2"}}} << "All"
                                     << "Group" << QList<int>{3} << false;
    QTest::newRow("label of the second of three")
        << QStringList{"Desk", "Hall", "Porch"} << Groups{} << label("Hall") << QString() << QList<int>{2} << true;
    QTest::newRow("two lamps of one label")
        << QStringList{"Desk", "Twin", "Twin"} << Groups{} << label("Twin") << QString() << QList<int>{2} << true;
    QTest::newRow("label without its newline and tab")
        << QStringList{"Desk"} << Groups{} << " Desk" << QString() << QList<int>{} << false;
    QTest::newRow("label of no lamp") << QStringList{"Desk"} << Groups{} << label("Attic") << QString() << QList<int>{}
                                      << false;
}

void TestAlarmWindow::targets() {
    QFETCH(QStringList, lamps);
    QFETCH(Groups, groups);
    QFETCH(QString, name);
    QFETCH(QString, name2);
    QFETCH(QList<int>, targetLamps);
    QFETCH(bool, stopsFlash);
    m_fixture = std::make_unique<StoredBridgeFixture>(0);
    for (const QString& lamp : lamps)
        m_fixture->bridge.sim.addLight(lamp);
    for (const auto& [groupName, members] : groups)
        m_fixture->addGroup(groupName, members);

    TimerWindowController* controller = open(name, name2);
    QCOMPARE(controller->window()->windowTitle(), QString(name).remove(u'\n').remove(u'\t'));
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), targetLamps);
    QCOMPARE(stateWrites(m_fixture->bridge.sim).size(), targetLamps.size());

    m_fixture->bridge.sim.clearRequests();
    set();
    QVERIFY(!controller->window()->isVisible());
    BridgeFixture::waitUntilIdle();
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(lampsOf(schedulesCreated(m_fixture->bridge.sim)), targetLamps);
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "none"), stopsFlash ? targetLamps : QList<int>{});
    QCOMPARE(stateWrites(m_fixture->bridge.sim).size(), stopsFlash ? targetLamps.size() : 0);
}

void TestAlarmWindow::scheduleBody_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QList<int>>("rowsChosen");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("on");
    const QDateTime morning(QDate(2024, 3, 5), QTime(6, 30));
    QTest::newRow("06:30 local, row 1") << morning << QList<int>{1} << "2024-03-05T04:30:00" << false;
    QTest::newRow("row 0 after row 1") << morning << QList<int>{1, 0} << "2024-03-05T04:30:00" << true;
    QTest::newRow("no row chosen") << morning << QList<int>{} << "2024-03-05T04:30:00" << true;
    QTest::newRow("past midnight of New Year")
        << QDateTime(QDate(2024, 1, 1), QTime(1, 15, 7)) << QList<int>{} << "2023-12-31T23:15:07" << true;
    QTest::newRow("a time long past") << QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)) << QList<int>{0}
                                      << "2001-02-03T02:05:06" << true;
}

void TestAlarmWindow::scheduleBody() {
    QFETCH(QDateTime, local);
    QFETCH(QList<int>, rowsChosen);
    QFETCH(QString, time);
    QFETCH(bool, on);
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    TimerWindowController* controller = open(QStringLiteral("All"));
    QVERIFY(controller->switchOn());
    QVERIFY(matrixRow(0)->isChecked());

    controller->alarmname()->setText(QStringLiteral("Wake up"));
    controller->description()->setText(QStringLiteral("Weekdays"));
    controller->datePicker()->setDateTime(local);
    for (int row : rowsChosen)
        matrixRow(row)->click();
    QCOMPARE(controller->switchOn(), on);
    QCOMPARE(controller->timeText(), time);
    set();
    BridgeFixture::waitUntilIdle();

    const QString username = m_fixture->bridge.username;
    const QJsonObject command{{"address", QStringLiteral("/api/%1/lights/1/state").arg(username)},
                              {"method", "PUT"},
                              {"body", QJsonObject{{"on", on}}}};
    const QJsonObject expected{{"name", "Wake up"}, {"description", "Weekdays"}, {"command", command}, {"time", time}};
    QCOMPARE(schedulesCreated(m_fixture->bridge.sim), (QList<LampRequest>{{1, expected}}));
    QCOMPARE(m_fixture->bridge.sim.schedules().size(), 1);
}

// The reply reads the closed window's fields; its controller stays until then, and goes after.
void TestAlarmWindow::replyAfterCloseStillSchedules() {
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    TimerWindowController* controller = open(QStringLiteral("All"));
    controller->alarmname()->setText(QStringLiteral("Early"));
    m_fixture->bridge.sim.setReplyDelay(100);

    set();
    controller->alarmname()->setText(QStringLiteral("Late"));
    const std::weak_ptr<TimerWindowController> watched = m_controller;
    m_controller.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!watched.expired());

    QTRY_COMPARE(schedulesCreated(m_fixture->bridge.sim).size(), 2);
    for (const LampRequest& schedule : schedulesCreated(m_fixture->bridge.sim))
        QCOMPARE(schedule.body.value("name").toString(), QStringLiteral("Late"));
    BridgeFixture::waitUntilIdle();
    QTRY_VERIFY(watched.expired());
}

void TestAlarmWindow::closedByUserSchedulesNothing() {
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    TimerWindowController* controller = open(label(QStringLiteral("Lamp 2")));
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), QList<int>{2});
    m_fixture->bridge.sim.clearRequests();

    controller->close();
    BridgeFixture::waitUntilIdle();
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
}

// An ordinary alarm name and description are seen whole, and so is the time.
void TestAlarmWindow::fieldsHoldOrdinaryTexts() {
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    TimerWindowController* controller = open(QStringLiteral("All"));
    QVERIFY(QTest::qWaitForWindowExposed(controller->window()));
    const auto seesWhole = [](const QLineEdit* field, const QString& text) {
        const int room = field->contentsRect().width() - field->textMargins().left() - field->textMargins().right();
        // The frame and the cursor take a few pixels of what remains.
        return room - 8 >= field->fontMetrics().horizontalAdvance(text);
    };
    QVERIFY(seesWhole(controller->window()->findChild<QLineEdit*>("alarmname"), "Wake up in the living room"));
    QVERIFY(seesWhole(controller->window()->findChild<QLineEdit*>("description"), "Lights on slowly before seven"));
    const QDateTimeEdit* time = controller->datePicker();
    QVERIFY(time->width() >= time->sizeHint().width());
}

QTEST_MAIN(TestAlarmWindow)
#include "tst_alarm_window.moc"
