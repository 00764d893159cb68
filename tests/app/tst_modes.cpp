// The preset loop and the random colour mode against the simulated bridge, on a sped-up clock:
// what each tick sends, one timer per mode, ticks held while a menu is open, and the
// announcements reaching the desktop's notification service on a private bus.
#include "app/RZLumettaAppDelegate.h"
#include "model/LampColorWrite.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/Color.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotificationCenter.h"
#include "support/FakeNotificationService.h"
#include "support/LampRequests.h"
#include "support/MenuDriver.h"
#include "support/PrivateSessionBus.h"
#include "support/StoredBridgeFixture.h"
#include "support/WaitOnClock.h"

#include <QJsonObject>
#include <QtTest>

#include <cstdlib>

namespace {

constexpr double clockSpeed = 10;

UserNotificationCenter& center() {
    return UserNotificationCenter::defaultUserNotificationCenter();
}

// The bodies of the state writes the bridge received, in order, by lamp number.
QMap<int, QList<QJsonObject>> stateWritesByLamp(const SimBridge& bridge) {
    QMap<int, QList<QJsonObject>> writes;
    for (const LampRequest& write : stateWrites(bridge))
        writes[write.lamp].append(write.body);
    return writes;
}

// Checks that something came no earlier than due hold on a busy machine, where it may come late.
double clockSecondsSince(const QElapsedTimer& timer) {
    return double(timer.elapsed()) / 1000 * Clock::speedFactor();
}

} // namespace

class TestModes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loopAppliesPresetsInStoreOrder_data();
    void loopAppliesPresetsInStoreOrder();
    void loopWithoutPresetsIsOnAndAppliesNothing();
    void loopEndsWhenEveryPresetIsGone();
    void startingARunningModeReplacesItsTimer_data();
    void startingARunningModeReplacesItsTimer();
    void randomizeEndsTheLoopWithoutItsAnnouncement();
    void randomTickSwitchesOnAndColorsEveryLamp();
    void tickDueWhileAMenuIsOpenComesWhenItCloses();
    void switchesAreAnnouncedFiveSecondsLater_data();
    void switchesAreAnnouncedFiveSecondsLater();
    void endingBothModesQuietly_data();
    void endingBothModesQuietly();
    void menuEntriesSwitchTheModes();
    void lampReadWithoutLampListEndsTheRandomModeQuietly();

private:
    void addPreset(int brightness);
    void start(const QString& mode);
    void stop(const QString& mode);
    int ticks(const QString& mode) const;
    QList<int> brightnessWritten() const;
    QStringList announcedTitles() const;

    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<FakeNotificationService> m_service;
    qsizetype m_announcedBefore = 0;
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestModes::initTestCase() {
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(m_bus->isRunning(), "needs dbus-daemon (scripts/install-deps)");
    m_bus->becomeSessionBus();
    m_service = std::make_unique<FakeNotificationService>(m_bus->address());
    QVERIFY(m_service->isRegistered());
    Clock::setSpeedFactor(clockSpeed);
}

void TestModes::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    m_announcedBefore = m_service->notifications().size();
}

// Announcements still on their way belong to the test that made them.
void TestModes::cleanup() {
    m_delegate.reset();
    m_fixture.reset();
    QTRY_VERIFY(center().scheduledNotifications().isEmpty());
}

// A snapshot of the bridge's one lamp, on at that brightness.
void TestModes::addPreset(int brightness) {
    m_fixture->bridge.sim.setLightState(1, {{"on", true}, {"bri", brightness}});
    m_delegate->createPreset();
    QVERIFY(BridgeFixture::waitUntilIdle());
    m_fixture->bridge.sim.clearRequests();
}

void TestModes::start(const QString& mode) {
    MenuItem on(QStringLiteral("On"));
    mode == u"loop" ? m_delegate->startloop(&on) : m_delegate->randomize();
}

void TestModes::stop(const QString& mode) {
    mode == u"loop" ? m_delegate->stoploop() : m_delegate->randomizestop();
}

// Ticks begun so far: a loop tick writes the one lamp, a random tick starts two reads.
int TestModes::ticks(const QString& mode) const {
    return mode == u"loop" ? int(m_fixture->lampsWritten().size()) : (m_fixture->reads() + 1) / 2;
}

QList<int> TestModes::brightnessWritten() const {
    QList<int> values;
    for (const QJsonObject& body : stateWritesByLamp(m_fixture->bridge.sim).value(1))
        values.append(body.value("bri").toInt(-1));
    return values;
}

QStringList TestModes::announcedTitles() const {
    QStringList titles;
    for (const auto& shown : m_service->notifications().mid(m_announcedBefore))
        titles.append(shown.summary);
    return titles;
}

void TestModes::loopAppliesPresetsInStoreOrder_data() {
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<QList<int>>("applied");
    QTest::newRow("three presets") << QList<int>{10, 20, 30} << QList<int>{10, 20, 30, 10};
    QTest::newRow("one preset") << QList<int>{10} << QList<int>{10, 10, 10};
}

void TestModes::loopAppliesPresetsInStoreOrder() {
    QFETCH(QList<int>, presets);
    QFETCH(QList<int>, applied);
    for (int brightness : presets)
        addPreset(brightness);

    QElapsedTimer sinceStart;
    sinceStart.start();
    start("loop");
    QVERIFY(m_delegate->loopmode());
    // The first preset comes with the first tick, not at the start.
    QTRY_VERIFY_WITH_TIMEOUT(!brightnessWritten().isEmpty(), 20000);
    QVERIFY(clockSecondsSince(sinceStart) >= 9.5);
    QTRY_VERIFY_WITH_TIMEOUT(brightnessWritten().size() >= applied.size(), 20000);
    m_delegate->stoploop();
    QCOMPARE(brightnessWritten().mid(0, applied.size()), applied);
    // A tick writes and never reads.
    QCOMPARE(m_fixture->reads(), 0);
}

void TestModes::loopWithoutPresetsIsOnAndAppliesNothing() {
    start("loop");
    QVERIFY(m_delegate->loopmode());
    QVERIFY(!m_delegate->modes().looptimer());
    QTRY_COMPARE(announcedTitles(), QStringList{"Loop Mode is Turned On"});
    QVERIFY(waitOnClock(25));
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
    QVERIFY(m_delegate->loopmode());
}

void TestModes::loopEndsWhenEveryPresetIsGone() {
    addPreset(10);
    addPreset(20);
    start("loop");
    QTRY_COMPARE_WITH_TIMEOUT(brightnessWritten().size(), 1, 20000);
    auto store = RZLumettaPresetStore::sharedStore();
    store->removePresetAtIndex(1);
    store->removePresetAtIndex(0);

    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->modes().looptimer(), 20000);
    QVERIFY(waitOnClock(25));
    QCOMPARE(brightnessWritten(), QList<int>{10});
    // The switch still shows the loop as on until the user ends it.
    QVERIFY(m_delegate->loopmode());
}

void TestModes::startingARunningModeReplacesItsTimer_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("preset loop") << "loop";
    QTest::newRow("random colours") << "random";
}

// "On" at 0 s and again at 5 s: the first tick comes at 15 s, none at 10 s; "Off" ends them for good.
void TestModes::startingARunningModeReplacesItsTimer() {
    QFETCH(QString, mode);
    addPreset(10);
    start(mode);
    QVERIFY(waitOnClock(5));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    start(mode);
    QTRY_COMPARE_WITH_TIMEOUT(ticks(mode), 1, 20000);
    QVERIFY(clockSecondsSince(sinceRestart) >= 9.5);

    stop(mode);
    QVERIFY(!m_delegate->loopmode());
    QVERIFY(!m_delegate->randomizing());
    QVERIFY(waitOnClock(25));
    QCOMPARE(ticks(mode), 1);
}

void TestModes::randomizeEndsTheLoopWithoutItsAnnouncement() {
    addPreset(10);
    start("loop");
    m_delegate->randomize();
    QVERIFY(!m_delegate->loopmode());
    QVERIFY(!m_delegate->modes().looptimer());
    QVERIFY(m_delegate->randomizing());

    const QStringList expected{"Loop Mode is Turned On", "Random is Turned On"};
    QTRY_COMPARE(announcedTitles(), expected);
    QVERIFY(waitOnClock(6));
    QCOMPARE(announcedTitles(), expected);
}

// Each lamp is switched on and gets the colour of its own three draws, red, green, blue, each
// modulo 255, so no component reaches 255; white and dimmable lamps get what they take of it.
void TestModes::randomTickSwitchesOnAndColorsEveryLamp() {
    m_fixture.reset();
    m_fixture = std::make_unique<StoredBridgeFixture>(4);
    std::srand(1);
    QList<ColorWrite> expected;
    for (int lamp = 0; lamp < 4; ++lamp) {
        const int red = std::rand() % 255, green = std::rand() % 255, blue = std::rand() % 255;
        expected.append(colorWrite(Color::calibratedRGB(red / 255.0, green / 255.0, blue / 255.0)));
    }
    std::srand(1);

    m_delegate->random();
    QVERIFY(m_fixture->bridge.waitForRequests(10));
    QCOMPARE(m_fixture->reads(), 2);
    const auto writes = stateWritesByLamp(m_fixture->bridge.sim);
    QCOMPARE(writes.keys(), (QList<int>{1, 2, 3, 4}));
    for (int number = 1; number <= 4; ++number) {
        const QList<QJsonObject>& bodies = writes.value(number);
        QCOMPARE(bodies.size(), 2);
        const auto switchedOn = [](const QJsonObject& body) { return body.value("on").toBool(); };
        const auto colored = [](const QJsonObject& body) { return body.contains("bri"); };
        QVERIFY(std::any_of(bodies.cbegin(), bodies.cend(), switchedOn));
        const auto found = std::find_if(bodies.cbegin(), bodies.cend(), colored);
        QVERIFY(found != bodies.cend());
        // Whether the colour also switches the lamp on depends on which read answers first.
        QJsonObject color = *found;
        color.remove("on");
        const ColorWrite& values = expected.at(number - 1);
        const QJsonObject drawn{{"hue", int(values.values.hue)},
                                {"sat", int(values.values.saturation)},
                                {"bri", int(values.values.brightness)}};
        QJsonObject expectedColor = colorWriteTo(number, drawn, int(values.mireds));
        expectedColor.remove("on");
        QCOMPARE(color, expectedColor);
        QVERIFY(color.value("bri").toInt() <= 254);
    }
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestModes::tickDueWhileAMenuIsOpenComesWhenItCloses() {
    m_delegate->randomize();
    auto menu = Menu::create();
    menu->addItem(QStringLiteral("Quit"), [](MenuItem*) {});
    menu->popUp(QPoint(10, 10));
    QTRY_VERIFY(menu->isOpen());

    QVERIFY(waitOnClock(25));
    QCOMPARE(m_fixture->reads(), 0);
    menu->close();
    // The two ticks missed come as one.
    QTRY_COMPARE(m_fixture->reads(), 2);
    QVERIFY(waitOnClock(1));
    QCOMPARE(m_fixture->reads(), 2);
    m_delegate->randomizestop();
}

void TestModes::switchesAreAnnouncedFiveSecondsLater_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("loop on") << "loop" << true << "Loop Mode is Turned On"
                             << "Loop Mode On";
    QTest::newRow("loop off") << "loop" << false << "Loop Mode is Turned Off"
                              << "Loop Mode Off";
    QTest::newRow("random on") << "random" << true << "Random is Turned On"
                               << "Random Mode On";
    QTest::newRow("random off") << "random" << false << "Random is Turned Off"
                                << "Random Mode Off";
}

void TestModes::switchesAreAnnouncedFiveSecondsLater() {
    QFETCH(QString, mode);
    QFETCH(bool, on);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QElapsedTimer sinceSwitch;
    sinceSwitch.start();
    on ? start(mode) : stop(mode);

    const auto waiting = center().scheduledNotifications();
    QCOMPARE(waiting.size(), 1);
    QVERIFY(qAbs(before.msecsTo(waiting.at(0).deliveryDate) - 5000) < 1000);
    QTRY_COMPARE(announcedTitles(), QStringList{title});
    // Not early on the layer's clock; a busy machine may make it late.
    QVERIFY(clockSecondsSince(sinceSwitch) >= 4.5);
    const FakeNotificationService::Notification shown = m_service->notifications().last();
    QCOMPARE(shown.appName, "Lumetta");
    QCOMPARE(shown.body, text);
    QCOMPARE(shown.hints.value("sound-name").toString(), "message-new-instant");
}

void TestModes::endingBothModesQuietly_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("the machine goes to sleep") << "sleep";
    QTest::newRow("All > Off") << "allOff";
}

// Both modes stop at once, with no announcement and no tick afterwards.
void TestModes::endingBothModesQuietly() {
    QFETCH(QString, ending);
    addPreset(10);
    start("loop");
    start("random");
    start("loop");
    QTRY_COMPARE(announcedTitles().size(), 3);

    ending == u"sleep" ? m_delegate->receiveSleepNote() : m_delegate->allOff();
    QVERIFY(!m_delegate->loopmode());
    QVERIFY(!m_delegate->randomizing());
    QVERIFY(BridgeFixture::waitUntilIdle());
    m_fixture->bridge.sim.clearRequests();
    QVERIFY(waitOnClock(25));
    QCOMPARE(ticks("loop"), 0);
    QCOMPARE(ticks("random"), 0);
    QCOMPARE(announcedTitles().size(), 3);
}

// The entries of the real status menu after a launch, chosen as a user would; the menu that comes
// next marks the running mode's entry.
void TestModes::menuEntriesSwitchTheModes() {
    m_delegate->applicationDidFinishLaunching();
    const auto marks = [this](const QString& submenu) {
        QStringList titles;
        for (const MenuItem* item : m_delegate->statusBarMenu()->itemWithTitle(submenu)->submenu()->items())
            titles << item->title();
        return titles;
    };
    const auto choose = [this, &marks](const QString& submenu, const QString& entry) {
        const std::shared_ptr<Menu> shown = m_delegate->statusBarMenu();
        MenuItem* modes = shown->itemWithTitle(submenu);
        QVERIFY(modes && modes->submenu());
        MenuItem* item = modes->submenu()->itemWithTitle(entry);
        QVERIFY2(item, qPrintable(entry));
        QVERIFY(chooseEntry(*item));
        QTRY_VERIFY(m_delegate->statusBarMenu() != shown);
        const bool running = submenu == "Random Mode" ? m_delegate->randomizing() : m_delegate->loopmode();
        QCOMPARE(marks(submenu), running ? QStringList({"✓On", "Off"}) : QStringList({"On", "✓Off"}));
    };
    choose("Random Mode", "On");
    QVERIFY(m_delegate->randomizing());
    QVERIFY(m_delegate->modes().timer());
    choose("Presets Loop Mode", "On");
    QVERIFY(m_delegate->loopmode());
    choose("Random Mode", "Off");
    QVERIFY(!m_delegate->randomizing());
    choose("Presets Loop Mode", "✓On");
    QVERIFY(m_delegate->loopmode());
    choose("Presets Loop Mode", "Off");
    QVERIFY(!m_delegate->loopmode());
    QTRY_COMPARE(announcedTitles().size(), 5);
}

// Like All > Off: once the bridge answers again no random colours come, and nobody is told.
void TestModes::lampReadWithoutLampListEndsTheRandomModeQuietly() {
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(BridgeFixture::waitUntilIdle());
    start("random");
    QTRY_COMPARE(announcedTitles(), QStringList{"Random is Turned On"});
    m_fixture->storeUnknownUsername();
    m_delegate->pingTimerDidFire();
    QTRY_VERIFY(!m_delegate->randomizing());
    QVERIFY(!m_delegate->modes().timer());
    UserDefaults::standardUserDefaults().setObject(m_fixture->bridge.username, LumettaAPIUsernamePrefKey);
    QVERIFY(waitOnClock(25));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->lampsWritten(), QList<int>{});
    QCOMPARE(announcedTitles(), QStringList{"Random is Turned On"});
}

QTEST_MAIN(TestModes)
#include "tst_modes.moc"
