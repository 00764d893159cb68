// The alarm window against the simulated bridge: which lamps flash at opening, one schedule per
// target lamp with its name, description, switch and local time, the stop of a lamp's flash, and
// the notice of a schedule the bridge refuses.
#include "model/RZLumettaGroupStore.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "support/ToldNotices.h"
#include "windows/AlarmMoment.h"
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

// A one-lamp title in the form the window takes: a space, the lamp name, a newline and a tab. The
// window title drops the newline and tab, so label("Hall") shows as " Hall".
QString label(const QString& name) {
    return QStringLiteral(" %1\n\t").arg(name);
}

} // namespace

// Opens the timer window against a simulated bridge and checks what it sends: the flashes at
// opening, the schedules and the stops of the flash on Set, and nothing on a close.
class TestAlarmWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_notices = std::make_unique<ToldNotices>(); }
    void cleanup();

    void targets_data();
    void targets();
    void scheduleBody_data();
    void scheduleBody();
    void alarmMoments_data();
    void alarmMoments();
    void refusedScheduleIsTold();
    void replyAfterCloseStillSchedules();
    void closedByUserSchedulesNothing();
    void fieldsHoldOrdinaryTexts();

private:
    TimerWindowController* open(const QString& name, const QString& name2 = {});
    QAbstractButton* matrixRow(int row) const;
    void set();

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::shared_ptr<TimerWindowController> m_controller;
    std::unique_ptr<ToldNotices> m_notices;
};

// Local time runs two hours ahead of UTC all year.
void TestAlarmWindow::initTestCase() {
    // tzset makes the C library read TZ again, so local times in this process take the new zone.
    qputenv("TZ", "XST-2");
    tzset();
}

// The controller goes first, and the bridge's pending work and posted deletions run before the
// fixture is dropped, so late replies are handled while the fixture still exists.
void TestAlarmWindow::cleanup() {
    m_controller.reset();
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    m_fixture.reset();
}

// Opening reads the bridge and flashes the targets; waiting until idle lets those requests finish
// before a test counts anything. A null name2 leaves setName2 uncalled.
TimerWindowController* TestAlarmWindow::open(const QString& name, const QString& name2) {
    m_controller = TimerWindowController::initWithWindowNibName(QStringLiteral("TimerWindowController"));
    m_controller->setName(name);
    if (!name2.isNull())
        m_controller->setName2(name2);
    m_controller->showWindow();
    BridgeFixture::waitUntilIdle();
    return m_controller.get();
}

// A row of the on/off matrix as a button; in scheduleBody, row 0 turns the switch on and row 1
// turns it off.
QAbstractButton* TestAlarmWindow::matrixRow(int row) const {
    return qobject_cast<QAbstractButton*>(m_controller->matrix()->layout()->itemAt(row)->widget());
}

// Clicks the window's Set button, which hides the window and starts the schedules.
void TestAlarmWindow::set() {
    m_controller->window()->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
}

// Columns: the lamps, the groups of zero-based lamp indexes, the window's name and name2, the
// lamps flashed and scheduled (numbered from 1), and whether Set also stops the flash.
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
    // Members are zero-based indexes, so members 0 and 3 give lamps 1 and 4.
    QTest::newRow("group of 0 and 3") << four << Groups{{"Hall", {"0", "3"}}} << "Hall"
                                      << "Group" << QList<int>{1, 4} << false;
    // Both groups named Hall count: member 1 gives lamp 2 and member 2 gives lamp 3; Den is left
    // out.
    QTest::newRow("two groups of one name")
        << four << Groups{{"Hall", {"1"}}, {"Den", {"0"}}, {"Hall", {"2"}}} << "Hall"
        << "Group" << QList<int>{2, 3} << false;
    QTest::newRow("group without lamps") << four << Groups{{"Empty", {}}} << "Empty"
                                         << "Group" << QList<int>{} << false;
    // Member 7 names no lamp among four and is skipped; member 1 still gives lamp 2.
    QTest::newRow("group member beyond the lamps") << four << Groups{{"Hall", {"7", "1"}}} << "Hall"
                                                   << "Group" << QList<int>{2} << false;
    QTest::newRow("no group of the name") << four << Groups{{"Hall", {"0"}}} << "Den"
                                          << "Group" << QList<int>{} << false;
    // With name2 Group, All is read as a group name: its member 2 gives lamp 3, not all four
    // lamps.
    QTest::newRow("group named All") << four << Groups{{"All", {"2"}}} << "All"
                                     << "Group" << QList<int>{3} << false;
    // A label names one lamp by its name; only labels that find their lamp stop the flash on Set.
    QTest::newRow("label of the second of three")
        << QStringList{"Desk", "Hall", "Porch"} << Groups{} << label("Hall") << QString() << QList<int>{2} << true;
    // Two lamps share the name, and only the first of them, lamp 2, is the target.
    QTest::newRow("two lamps of one label")
        << QStringList{"Desk", "Twin", "Twin"} << Groups{} << label("Twin") << QString() << QList<int>{2} << true;
    // Without the trailing newline and tab the text is no label and matches no lamp.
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
    // The row's lamps are added in order, so their numbers follow the list from 1.
    m_fixture = std::make_unique<StoredBridgeFixture>(0);
    for (const QString& lamp : lamps)
        m_fixture->bridge.sim.addLight(lamp);
    for (const auto& [groupName, members] : groups)
        m_fixture->addGroup(groupName, members);

    TimerWindowController* controller = open(name, name2);
    // The window title is the name with its newlines and tabs removed.
    QCOMPARE(controller->window()->windowTitle(), QString(name).remove(u'\n').remove(u'\t'));
    // Opening costs exactly one read, and Set adds none later, so the schedules use what that read
    // found.
    QCOMPARE(m_fixture->reads(), 1);
    // Each target is flashed with alert lselect in one state write of its own; a row without
    // targets sends no writes.
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), targetLamps);
    QCOMPARE(stateWrites(m_fixture->bridge.sim).size(), targetLamps.size());

    // Cleared so that the checks below count only what Set sends.
    m_fixture->bridge.sim.clearRequests();
    set();
    // The window hides as soon as Set is clicked, before the bridge has answered.
    QVERIFY(!controller->window()->isVisible());
    BridgeFixture::waitUntilIdle();
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(lampsOf(schedulesCreated(m_fixture->bridge.sim)), targetLamps);
    // Only rows where a label found its lamp send a stop (alert none), one write for each target.
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "none"), stopsFlash ? targetLamps : QList<int>{});
    QCOMPARE(stateWrites(m_fixture->bridge.sim).size(), stopsFlash ? targetLamps.size() : 0);
    // The stop of the flash carries no field of the schedule, and the bridge takes both.
    for (const LampRequest& write : stateWrites(m_fixture->bridge.sim))
        QCOMPARE(write.body, (QJsonObject{{"alert", "none"}}));
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestAlarmWindow::scheduleBody_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QList<int>>("rowsChosen");
    QTest::addColumn<bool>("on");
    // The switch starts on; row 1 turns the command off and row 0 turns it back on.
    QTest::newRow("picker as the window opened: the same time tomorrow") << "untouched" << QList<int>{} << true;
    QTest::newRow("in an hour, row 1") << "in an hour" << QList<int>{1} << false;
    QTest::newRow("row 0 after row 1") << "in an hour" << QList<int>{1, 0} << true;
    QTest::newRow("earlier today: tomorrow") << "earlier today" << QList<int>{0} << true;
    // A date years back keeps only its clock time: today at that time if it is still ahead,
    // otherwise tomorrow.
    QTest::newRow("a day long past: its clock time next") << "long past" << QList<int>{} << true;
    QTest::newRow("tomorrow") << "tomorrow" << QList<int>{1} << false;
}

// The time goes in local time as "localtime"; one that is not in the future moves to the same
// clock time on the next day, and the bridge takes the schedule.
void TestAlarmWindow::scheduleBody() {
    QFETCH(QString, when);
    QFETCH(QList<int>, rowsChosen);
    QFETCH(bool, on);
    // One lamp, so the expected body below is the single schedule, for lamp 1.
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    TimerWindowController* controller = open(QStringLiteral("All"));
    // The window opens with the switch on and matrix row 0 checked.
    QVERIFY(controller->switchOn());
    QVERIFY(matrixRow(0)->isChecked());

    controller->alarmname()->setText(QStringLiteral("Wake up"));
    controller->description()->setText(QStringLiteral("Weekdays"));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime longPast(QDate(2001, 2, 3), QTime(4, 5, 6));
    const QDateTime longPastToday(now.date(), longPast.time());
    QDateTime expected;
    if (when == "untouched") {
        // The picker's opening time is not ahead of now when Set is pressed, so the schedule takes
        // it a day later.
        expected = controller->datePicker()->dateTime().addDays(1);
    } else if (when == "in an hour") {
        controller->datePicker()->setDateTime(now.addSecs(3600));
        expected = now.addSecs(3600);
    } else if (when == "earlier today") {
        controller->datePicker()->setDateTime(now.addSecs(-3600));
        expected = now.addSecs(-3600).addDays(1);
    } else if (when == "long past") {
        controller->datePicker()->setDateTime(longPast);
        // Example: if now is 10:00, today's 04:05:06 has passed, so the expected time is tomorrow
        // at 04:05:06.
        expected = longPastToday > now ? longPastToday : longPastToday.addDays(1);
    } else {
        controller->datePicker()->setDateTime(now.addDays(1));
        expected = now.addDays(1);
    }
    // Whole seconds and no zone: the bridge gets local time, which is UTC plus two hours in this
    // test.
    const QString time = expected.toString("yyyy-MM-dd'T'HH:mm:ss");
    for (int row : rowsChosen)
        matrixRow(row)->click();
    QCOMPARE(controller->switchOn(), on);
    QCOMPARE(controller->timeText(), time);
    set();
    BridgeFixture::waitUntilIdle();

    const QString username = m_fixture->bridge.username;
    // The command the schedule runs: a PUT of the on state to lamp 1's state path under the
    // bridge's username.
    const QJsonObject command{{"address", QStringLiteral("/api/%1/lights/1/state").arg(username)},
                              {"method", "PUT"},
                              {"body", QJsonObject{{"on", on}}}};
    const QJsonObject expectedBody{{"name", "Wake up"},
                                   {"description", "Weekdays"},
                                   {"command", command},
                                   {"localtime", time},
                                   {"status", "enabled"}};
    // Exactly one schedule request, for lamp 1, with exactly this body; the simulated bridge then
    // holds one enabled schedule under id 1.
    QCOMPARE(schedulesCreated(m_fixture->bridge.sim), (QList<LampRequest>{{1, expectedBody}}));
    QCOMPARE(m_fixture->bridge.sim.schedules().size(), 1);
    QCOMPARE(m_fixture->bridge.sim.schedules().value("1").toObject().value("status"), "enabled");
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
    QVERIFY(m_notices->texts().isEmpty());
}

// alarmMoment keeps a chosen moment that is ahead of now; otherwise it takes the chosen clock time
// today, or tomorrow when today's is not ahead either.
void TestAlarmWindow::alarmMoments_data() {
    QTest::addColumn<QDateTime>("chosen");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("moment");
    const QDateTime now(QDate(2024, 3, 5), QTime(6, 30));
    QTest::newRow("ahead stays") << now.addSecs(1) << now << now.addSecs(1);
    QTest::newRow("days ahead stays") << now.addDays(3) << now << now.addDays(3);
    // A moment equal to now is not ahead, so it moves a day.
    QTest::newRow("now is tomorrow") << now << now << now.addDays(1);
    QTest::newRow("earlier today is tomorrow") << now.addSecs(-60) << now << now.addSecs(-60).addDays(1);
    // Only the clock time of a past day counts: 08:00 is still ahead of 06:30 today.
    QTest::newRow("a past day's later clock time is today")
        << QDateTime(QDate(2020, 1, 1), QTime(8, 0)) << now << QDateTime(QDate(2024, 3, 5), QTime(8, 0));
    QTest::newRow("a past day's earlier clock time is tomorrow")
        << QDateTime(QDate(2020, 1, 1), QTime(5, 0)) << now << QDateTime(QDate(2024, 3, 6), QTime(5, 0));
    // Moving a day can cross the month and the year: 23:58 on 31 December has passed at 23:59, so
    // it becomes 23:58 on 1 January.
    QTest::newRow("just before midnight, a minute earlier")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 58)) << QDateTime(QDate(2024, 12, 31), QTime(23, 59))
        << QDateTime(QDate(2025, 1, 1), QTime(23, 58));
}

void TestAlarmWindow::alarmMoments() {
    QFETCH(QDateTime, chosen);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, moment);
    QCOMPARE(alarmMoment(chosen, now), moment);
}

// Each schedule the bridge refuses is told in a notification that names its lamp and gives the
// bridge's reason; the ones it takes are not.
void TestAlarmWindow::refusedScheduleIsTold() {
    // Two lamps, so two schedule requests and, with the name refused, two notices.
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    TimerWindowController* controller = open(QStringLiteral("All"));
    // A 33-character name, which the simulated bridge refuses with an invalid-value error for the
    // name parameter.
    controller->alarmname()->setText(QString(33, u'n'));
    controller->datePicker()->setDateTime(QDateTime::currentDateTime().addSecs(3600));
    set();
    // The answers may come in either order, so the notices are waited for and then sorted before
    // they are compared.
    QTRY_COMPARE(m_notices->texts().size(), 2);
    // A refused schedule is not stored.
    QCOMPARE(m_fixture->bridge.sim.schedules().size(), 0);
    QStringList notices = m_notices->texts();
    notices.sort();
    const QString reason = "invalid value, " + QString(33, u'n') + ", for parameter, name";
    QCOMPARE(notices, (QStringList{"Alarm not set for Lamp 1: " + reason, "Alarm not set for Lamp 2: " + reason}));
}

// The reply reads the closed window's fields; its controller stays until then, and goes after.
void TestAlarmWindow::replyAfterCloseStillSchedules() {
    // The fields are read when the bridge answers, not when Set is pressed, and the controller
    // lives on after the test drops its handle until that answer.
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    TimerWindowController* controller = open(QStringLiteral("All"));
    controller->alarmname()->setText(QStringLiteral("Early"));
    // Delayed replies leave time to change the name and drop the controller after Set.
    m_fixture->bridge.sim.setReplyDelay(100);

    set();
    // This name is typed after Set, yet both schedules carry it.
    controller->alarmname()->setText(QStringLiteral("Late"));
    const std::weak_ptr<TimerWindowController> watched = m_controller;
    // After the test's handle is dropped and posted deletions have run, the weak pointer still
    // sees the controller, so something else holds it while the reply is pending.
    m_controller.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!watched.expired());

    QTRY_COMPARE(schedulesCreated(m_fixture->bridge.sim).size(), 2);
    for (const LampRequest& schedule : schedulesCreated(m_fixture->bridge.sim))
        QCOMPARE(schedule.body.value("name").toString(), QStringLiteral("Late"));
    BridgeFixture::waitUntilIdle();
    // Once the answers are in, the controller is let go; QTRY allows the release to come a little
    // later.
    QTRY_VERIFY(watched.expired());
}

// Closing the window sends no schedule and no stop of the flash that opening started on lamp 2.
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
    // Sizes are only final once the window is shown, so the checks wait for it to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(controller->window()));
    const auto seesWhole = [](const QLineEdit* field, const QString& text) {
        // The room for text is the contents width less the left and right text margins.
        const int room = field->contentsRect().width() - field->textMargins().left() - field->textMargins().right();
        // The frame and the cursor take a few pixels of what remains.
        return room - 8 >= field->fontMetrics().horizontalAdvance(text);
    };
    QVERIFY(seesWhole(controller->window()->findChild<QLineEdit*>("alarmname"), "Wake up in the living room"));
    QVERIFY(seesWhole(controller->window()->findChild<QLineEdit*>("description"), "Lights on slowly before seven"));
    const QDateTimeEdit* time = controller->datePicker();
    // The time field is at least as wide as it asks to be, so the whole time shows.
    QVERIFY(time->width() >= time->sizeHint().width());
}

QTEST_MAIN(TestAlarmWindow)
#include "tst_alarm_window.moc"
