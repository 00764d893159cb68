/*
 * Drives UserNotificationCenter against a fake notification service on a private bus that
 * initTestCase turns into the session bus, and checks what reaches the service: summary, body,
 * hints, timeout, timing and order. It also checks the route each delivered notification records.
 * Each test makes its own FakeNotificationService and center on a new connection named "center".
 * It schedules through the notification helper and waits on a signal spy or a QTRY loop for
 * delivery. The last test takes away the service, then the bus, then the tray item, and expects
 * the route to fall to the tray balloon or to Nowhere.
 */
#include "platform/StatusItem.h"
#include "platform/Timer.h"
#include "platform/UserNotificationCenter.h"
#include "support/FakeNotificationService.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitOnClock.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A bridge's refusal of a group's name, as a notice's body carries it.
const QString bodyLikeMarkup = QStringLiteral("<b>Den</b> & \"<i>Co</i>\" refused");

} // namespace

// Notifications reach the desktop's notification service at their delivery date, or the tray
// balloon where no service answers; a private bus stands in for the session bus.
class TestUserNotificationCenter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test function and every data row, so each one starts with the same clock
    // speed factor; waitOnClock and the delivery dates below are read against that clock.
    void init() { Clock::setSpeedFactor(10); }
    void deliveredToTheServiceAtItsDate_data();
    void deliveredToTheServiceAtItsDate();
    void bodyShowsAsItStands_data();
    void bodyShowsAsItStands();
    void laterDatesComeLater();
    void defaultCenterUsesTheSessionBus();
    void withoutServiceTheBalloonShows_data();
    void withoutServiceTheBalloonShows();

private:
    // Gives a body of the title plus " text" and a date secondsFromNow after the current UTC time;
    // a negative count dates it in the past, so -10 is already due.
    static UserNotification notification(const QString& title, double secondsFromNow,
                                         const QString& sound = UserNotification::defaultSoundName());
    // Made once in initTestCase and shared by every test, each of which opens its own connection
    // on it.
    std::unique_ptr<PrivateSessionBus> m_bus;
};

void TestUserNotificationCenter::initTestCase() {
    m_bus = std::make_unique<PrivateSessionBus>();
    // A failure in initTestCase stops every test function from running, since none can reach a
    // service without the daemon.
    QVERIFY2(m_bus->isRunning(), "dbus-daemon did not start");
    // defaultCenterUsesTheSessionBus relies on this: the default center finds the fake service
    // only through the session bus.
    m_bus->becomeSessionBus();
}

UserNotification TestUserNotificationCenter::notification(const QString& title, double secondsFromNow,
                                                          const QString& sound) {
    // The cast truncates after scaling to milliseconds: 5 gives 5000 ms and 0.0015 gives 1 ms.
    return UserNotification{title, title + " text",
                            QDateTime::currentDateTimeUtc().addMSecs(qint64(secondsFromNow * 1000)), sound};
}

void TestUserNotificationCenter::deliveredToTheServiceAtItsDate_data() {
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QVariantMap>("hints");
    // The default sound is expected to arrive as a "sound-name" hint; an empty sound must send no
    // hints at all.
    QTest::newRow("default sound") << UserNotification::defaultSoundName()
                                   << QVariantMap{{"sound-name", "message-new-instant"}};
    QTest::newRow("silent") << QString() << QVariantMap();
}

void TestUserNotificationCenter::deliveredToTheServiceAtItsDate() {
    QFETCH(QString, sound);
    QFETCH(QVariantMap, hints);
    FakeNotificationService service(m_bus->address());
    QVERIFY(service.isRegistered());
    UserNotificationCenter center(m_bus->connect("center"));
    QSignalSpy notified(&service, &FakeNotificationService::notified);

    center.scheduleNotification(notification("Loop Mode is Turned On", 5, sound));
    QCOMPARE(center.scheduledNotifications().size(), 1);
    // Due 5 s out: nothing may have arrived after 3, and the spy then catches the delivery.
    QVERIFY(waitOnClock(3));
    QCOMPARE(notified.count(), 0);
    QVERIFY(notified.wait(5000));

    const FakeNotificationService::Notification shown = service.notifications().value(0);
    QCOMPARE(shown.appName, "Lumetta");
    QCOMPARE(shown.summary, "Loop Mode is Turned On");
    QCOMPARE(shown.body, "Loop Mode is Turned On text");
    QCOMPARE(shown.hints, hints);
    QCOMPARE(shown.actions, QStringList());
    // In the notification specification, -1 leaves the display time to the service.
    QCOMPARE(shown.expireTimeout, -1);
    // Retried because the center's record may lag the service's signal; once the notification is
    // delivered it must also have left the scheduled list.
    QTRY_COMPARE(center.deliveredNotifications().size(), 1);
    QCOMPARE(center.deliveredNotifications().value(0).route, UserNotificationCenter::Route::NotificationService);
    QVERIFY(center.scheduledNotifications().isEmpty());
}

void TestUserNotificationCenter::bodyShowsAsItStands_data() {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("sent");
    // A service that lists body-markup would parse the body, so <, >, & and the double quote must
    // arrive escaped; a service without it gets the text unchanged.
    QTest::newRow("a service that reads markup")
        << QStringList{"body", "body-markup"}
        << "&lt;b&gt;Den&lt;/b&gt; &amp; &quot;&lt;i&gt;Co&lt;/i&gt;&quot; refused";
    QTest::newRow("a service that shows the body as it is") << QStringList{"body"} << bodyLikeMarkup;
}

// A body holds names from the bridge and paths, which may look like markup.
void TestUserNotificationCenter::bodyShowsAsItStands() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, sent);
    FakeNotificationService service(m_bus->address());
    service.setCapabilities(capabilities);
    UserNotificationCenter center(m_bus->connect("center"));
    // Has an invalid date and an empty sound; the test expects it to go out without waiting for
    // any date.
    center.scheduleNotification(UserNotification{"<u>Desk</u> not renamed", bodyLikeMarkup, QDateTime(), QString()});
    QTRY_COMPARE(service.notifications().size(), 1);
    // The summary is plain text to every service.
    QCOMPARE(service.notifications().first().summary, "<u>Desk</u> not renamed");
    QCOMPARE(service.notifications().first().body, sent);
    QTRY_COMPARE(center.deliveredNotifications().size(), 1);
    // The center's record keeps the text as given; escaping applies only to what goes on the bus.
    QCOMPARE(center.deliveredNotifications().first().notification.informativeText, bodyLikeMarkup);
}

void TestUserNotificationCenter::laterDatesComeLater() {
    FakeNotificationService service(m_bus->address());
    UserNotificationCenter center(m_bus->connect("center"));
    center.scheduleNotification(notification("second", 2));
    center.scheduleNotification(notification("first", -10)); // due already: at once
    center.scheduleNotification(notification("undated", 0));
    QTRY_COMPARE(service.notifications().size(), 3);
    QStringList order;
    for (const auto& shown : service.notifications())
        order.append(shown.summary);
    // Only the last place is checked: "first" and "undated" are both due at once, so their order
    // between them is left open, while "second" must follow both.
    QCOMPARE(order.last(), "second");
}

void TestUserNotificationCenter::defaultCenterUsesTheSessionBus() {
    FakeNotificationService service(m_bus->address());
    QSignalSpy notified(&service, &FakeNotificationService::notified);
    UserNotificationCenter::defaultUserNotificationCenter().scheduleNotification(
        notification("Random is Turned On", 0));
    QVERIFY(notified.wait(5000));
    QCOMPARE(service.notifications().value(0).summary, "Random is Turned On");
}

void TestUserNotificationCenter::withoutServiceTheBalloonShows_data() {
    QTest::addColumn<bool>("busConnected");
    QTest::addColumn<bool>("withTrayItem");
    QTest::addColumn<UserNotificationCenter::Route>("route");
    // With a bus but no service, an info line reports that nothing answered and the balloon shows;
    // with no tray item either, the route is Nowhere and the title is logged.
    QTest::newRow("bus without service") << true << true << UserNotificationCenter::Route::TrayBalloon;
    QTest::newRow("no bus") << false << true << UserNotificationCenter::Route::TrayBalloon;
    QTest::newRow("no bus, no tray item") << false << false << UserNotificationCenter::Route::Nowhere;
}

void TestUserNotificationCenter::withoutServiceTheBalloonShows() {
    QFETCH(bool, busConnected);
    QFETCH(bool, withTrayItem);
    QFETCH(UserNotificationCenter::Route, route);
    // The other connection goes to a socket path that does not exist, so it never connects.
    UserNotificationCenter center(busConnected ? m_bus->connect("center")
                                               : QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
    StatusItem item;
    if (withTrayItem)
        center.setStatusItem(&item);
    if (busConnected)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^No notification service answered"));
    if (!withTrayItem)
        QTest::ignoreMessage(QtInfoMsg, "Notification not shown, no tray item: Random is Turned Off");
    QSignalSpy delivered(&center, &UserNotificationCenter::didDeliverNotification);

    center.scheduleNotification(notification("Random is Turned Off", 1));
    // The 10 s wait leaves room for the 1 s delay plus the failed try at the service.
    QVERIFY(delivered.wait(10000));
    QCOMPARE(center.deliveredNotifications().size(), 1);
    QCOMPARE(center.deliveredNotifications().value(0).route, route);
    QCOMPARE(center.deliveredNotifications().value(0).notification.title, "Random is Turned Off");
}

QTEST_MAIN(TestUserNotificationCenter)
#include "tst_usernotificationcenter.moc"
