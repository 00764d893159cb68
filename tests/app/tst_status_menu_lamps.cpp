// The lamp entries that the lamp read of a rebuild appends to the status menu, the notice when the
// bridge gives no lamp list, the badge, and which menu a read belongs to.
#include "app/RZLumettaAppDelegate.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "support/LampRequests.h"
#include "support/MenuDescription.h"
#include "support/MenuDriver.h"
#include "support/StoredBridgeFixture.h"
#include "support/TricklingServer.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Entries of a menu before any read has answered: "No presets, create one!" and the fixed ones.
constexpr int fixedEntries = 11;

// Gives the lamp's title as describeEntries prints it, with a literal backslash before n and t;
// the title itself holds a real newline and tab, as lampSubmenu compares. The same text is the rep
// of the lamp's slider and of its submenu entries.
QString label(int lamp) {
    return QStringLiteral(" Lamp %1\\n\\t").arg(lamp);
}

// The block of lamp `lamp` (1-based) at index `lamp - 1`.
QStringList lampBlock(int lamp, const QString& status, const QString& swatch, int brightness) {
    // Every block starts with a separator and the status line. The swatch line is added only when
    // a colour is given, so a reachable lamp's block has six entries and an unreachable one's has
    // five.
    QStringList block{"---", status};
    if (!swatch.isEmpty())
        block << QStringLiteral("\"%1\" image=15x15").arg(swatch);
    // The slider's tip is the zero-based index while the label uses the 1-based number; for
    // example, lamp 2 gives the label " Lamp 2" and the tip "1".
    block << QStringLiteral("\"%1\" submenu").arg(label(lamp)) << "\"\" image=bar"
          << QStringLiteral("\"%1\" action rep=\"%1\" view=[slider 290x40 0-255 value=%2 tip=\"%3\"]")
                 .arg(label(lamp))
                 .arg(brightness)
                 .arg(lamp - 1);
    return block;
}

// These are the status lines as describeEntries prints them: on, off and unreachable for a single
// lamp. unreachableNotice is the pair of entries appended in place of any block when the read
// brings back no lamp list.
const QString activeOn = "\" Active - On\" image=pref-connect-dot-off";
const QString activeOff = "\" Active - Off\" image=red-pref-connect-dot-off";
const QString unreachable = "\"« Unreachable»\" image=unreachable";
const QStringList unreachableNotice{"---", "\"«The Bridge is Unreachable»\" image=unreachable"};

} // namespace

// init builds a fresh three-lamp fixture, marker and delegate for each test. cleanup destroys them
// in the reverse order.
class TestStatusMenuLamps : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blockPerLamp();
    void lampSubmenu_data();
    void lampSubmenu();
    void everyLampUnreachable();
    void noLampList_data();
    void noLampList();
    void emptyLampListLeavesBadge();
    void swatchTitles_data();
    void swatchTitles();
    void lampWithoutColor();
    void firstOfTwoRebuildsAnsweringLast();
    void readAnsweringWhileMenuIsOpen_data();
    void readAnsweringWhileMenuIsOpen();
    void entriesDrivenAsClicksReachTheBridge_data();
    void entriesDrivenAsClicksReachTheBridge();
    void nextMenuShowsWhatTheChosenEntryDid_data();
    void nextMenuShowsWhatTheChosenEntryDid();
    void openingAfterAChangeElsewhereShowsIt_data();
    void openingAfterAChangeElsewhereShowsIt();
    void wheelOverMenuSliderSendsNothing_data();
    void wheelOverMenuSliderSendsNothing();

private:
    // Returns whatever menu the delegate holds now, and each rebuild replaces it. Tests that must
    // follow one particular menu keep the shared_ptr from statusBarMenu instead.
    Menu* menu() const { return m_delegate->statusBarMenu().get(); }
    QString badge() const { return m_delegate->statusItem()->badgeLabel(); }
    // Launching builds the menu and starts its lamp read; the helper then waits until the fixture
    // reports no exchange pending.
    void launchAndRead();
    SimBridge& sim() { return m_fixture->bridge.sim; }
    // Puts the given on, hue, sat and bri into the simulated bridge, so the next read reports
    // them.
    void setState(int lamp, bool on, int hue, int saturation, int brightness);

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<LocalisationMarker> m_marker;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestStatusMenuLamps::init() {
    // The argument 3 matches the three lamps, numbered 1 to 3, that every test below addresses.
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_marker = std::make_unique<LocalisationMarker>();
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
}

void TestStatusMenuLamps::cleanup() {
    // noLampList raises the clock's speed, so it is put back here before anything is destroyed.
    Clock::setSpeedFactor(1);
    m_delegate.reset();
    m_marker.reset();
    m_fixture.reset();
    // Runs any deleteLater calls still pending, so no deleted object outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStatusMenuLamps::launchAndRead() {
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(BridgeFixture::waitUntilIdle());
}

void TestStatusMenuLamps::setState(int lamp, bool on, int hue, int saturation, int brightness) {
    sim().setLightState(lamp, {{"on", on}, {"hue", hue}, {"sat", saturation}, {"bri", brightness}});
}

// Lamp 1 is on, full red at 254, which gives the swatch #fe0000. Lamp 2 is unreachable: its block
// has no swatch and its slider shows 254. Lamp 3 is off and grey at 127, which gives #7f7f7f.
void TestStatusMenuLamps::blockPerLamp() {
    setState(1, true, 0, 255, 254);
    sim().setReachable(2, false);
    setState(3, false, 0, 0, 127);
    launchAndRead();
    QCOMPARE(describeEntries(*menu(), fixedEntries), lampBlock(1, activeOn, "#fe0000", 254) +
                                                         lampBlock(2, unreachable, QString(), 254) +
                                                         lampBlock(3, activeOff, "#7f7f7f", 127));
    // The badge counts reachable lamps, whether on or off: lamps 1 and 3 give "2".
    QCOMPARE(badge(), "2");
    // Status lines and swatches only show; the lamp entries open their submenus.
    for (int i : {1, 2})
        QVERIFY(!menu()->itemAtIndex(fixedEntries + i)->isEnabled());
    QVERIFY(menu()->itemAtIndex(fixedEntries + 3)->isEnabled());
    // The launch needs only one read of the bridge.
    QCOMPARE(m_fixture->reads(), 1);
}

void TestStatusMenuLamps::lampSubmenu_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("switchEntry");
    QTest::newRow("on") << true << "\"«Turn Off»\" action tip=\"1\" rep=\" Lamp 2\\n\\t\"";
    QTest::newRow("off") << false << "\"«Turn On»\" action tip=\"1\" rep=\" Lamp 2\\n\\t\"";
}

void TestStatusMenuLamps::lampSubmenu() {
    QFETCH(bool, on);
    QFETCH(QString, switchEntry);
    setState(2, on, 0, 255, 254);
    launchAndRead();
    // Skips the first lamp's six-entry block and lands on offset 3 of the second block, which is
    // lamp 2's submenu entry.
    MenuItem* lamp = menu()->itemAtIndex(fixedEntries + 6 + 3);
    QCOMPARE(lamp->title(), " Lamp 2\n\t");
    const QString name = label(2);
    const QStringList expected{
        "\"Color\"",
        "\"    \"",
        QStringLiteral("\"%1\" view=[DotView 180x140 at 0,0 \"%1\"|\"1\"|\"\"]").arg(name),
        "---",
        "\"  Color Temperature   \"",
        QStringLiteral("\"%1\" view=[holder 200x40 {DotView2 180x30 at 10,5 \"%1\"|\"1\"|\"\"}]").arg(name),
        "---",
        "\"\" view=[holder 200x40 {button \"Use Color Well\" 180x25 at 10,7 tip=\"1\" tag=0}]",
        "---",
        QStringLiteral("\"«Rename Lamp»\" action rep=\"%1\"").arg(name),
        QStringLiteral("\"«Set Alarm»\" action rep=\"%1\"").arg(name),
        QStringLiteral("\"Set with Hex Color\" tip=\"1\" rep=\"%1\" submenu").arg(name),
        QStringLiteral("\"Set with RGB Color\" tip=\"1\" rep=\"%1\" submenu").arg(name),
        "---",
        switchEntry,
    };
    // The last entry names the opposite of the lamp's current state, and its tip "1" is lamp 2's
    // zero-based index.
    QCOMPARE(describeEntries(*lamp->submenu()), expected);
    const QStringList hex{
        QStringLiteral("\"«        Hex Color Value      »\" action rep=\"%1\"").arg(name),
        "\"«Hex Color Value»\" action view=[holder 190x30 {field 170x22 at 20,8 tip=\"\"}]",
        "\"«Hex Color Value»\" view=[holder 190x35 {button \"Apply\" 80x25 at 60,10 tip=\"1\" tag=0}]",
    };
    // Counting from zero, entry 11 of the lamp's submenu is "Set with Hex Color" and entry 12 is
    // "Set with RGB Color".
    QCOMPARE(describeEntries(*lamp->submenu()->itemAtIndex(11)->submenu()), hex);
    const QStringList rgbApply{
        "\"«RGB Color Value»\" view=[holder 210x40 {button \"Apply\" 80x25 at 60,15 tip=\"1\" tag=0}]"};
    // Skipping the first six entries of the RGB submenu leaves only its Apply row; the six skipped
    // entries are not checked here.
    QCOMPARE(describeEntries(*lamp->submenu()->itemAtIndex(12)->submenu(), 6), rgbApply);
}

// Here every lamp is unreachable, which gives three five-entry blocks with no swatch. The badge
// reads "0" rather than "!", because a lamp list did come back.
void TestStatusMenuLamps::everyLampUnreachable() {
    for (int lamp = 1; lamp <= 3; ++lamp)
        sim().setReachable(lamp, false);
    launchAndRead();
    QCOMPARE(describeEntries(*menu(), fixedEntries), lampBlock(1, unreachable, QString(), 254) +
                                                         lampBlock(2, unreachable, QString(), 254) +
                                                         lampBlock(3, unreachable, QString(), 254));
    QCOMPARE(badge(), "0");
}

void TestStatusMenuLamps::noLampList_data() {
    QTest::addColumn<QString>("bridge");
    QTest::newRow("username not accepted") << "refuses the username";
    QTest::newRow("no answer") << "is not there";
    QTest::newRow("reply trickling without end") << "trickles";
}

void TestStatusMenuLamps::noLampList() {
    QFETCH(QString, bridge);
    // A byte every 10 ms, for ever; the exchange's 60 s are 0.5 s here.
    TricklingServer trickling("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{", " ");
    if (bridge == "refuses the username") {
        // The bridge answers, but it refuses the stored username.
        m_fixture->storeUnknownUsername();
    } else if (bridge == "is not there") {
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("127.0.0.1:9"), LumettaHostPrefKey);
    } else {
        UserDefaults::standardUserDefaults().setObject(trickling.hostWithPort(), LumettaHostPrefKey);
        Clock::setSpeedFactor(120);
    }
    launchAndRead();
    QCOMPARE(describeEntries(*menu(), fixedEntries), unreachableNotice);
    // The notice's second entry can be seen but not chosen.
    QVERIFY(!menu()->itemAtIndex(fixedEntries + 1)->isEnabled());
    // "!" marks a rebuild whose read got no lamp list, as opposed to "0" for a list with no
    // reachable lamp.
    QCOMPARE(badge(), "!");
}

void TestStatusMenuLamps::emptyLampListLeavesBadge() {
    launchAndRead();
    QCOMPARE(badge(), "3");
    for (int lamp = 1; lamp <= 3; ++lamp)
        sim().removeLight(lamp);
    // The ping timer starts a second rebuild and a second read, which finds no lamps at all.
    m_delegate->pingTimerDidFire();
    QVERIFY(BridgeFixture::waitUntilIdle());
    // An empty list appends nothing, not even the unreachable notice.
    QCOMPARE(menu()->numberOfItems(), fixedEntries);
    // The badge keeps the value from the earlier read instead of turning to "0" or "!".
    QCOMPARE(badge(), "3");
}

void TestStatusMenuLamps::swatchTitles_data() {
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<QString>("title");
    // Brightness becomes the strongest channel in hex: 255 gives ff, 254 gives fe and 127 gives
    // 7f. Saturation 0 gives grey. Hues 65520 and 65535 both come out as pure red, the same as 0.
    QTest::newRow("white") << 0 << 0 << 255 << "#ffffff";
    QTest::newRow("red") << 0 << 255 << 254 << "#fe0000";
    QTest::newRow("grey") << 0 << 0 << 127 << "#7f7f7f";
    QTest::newRow("largest hue is red again") << 65520 << 255 << 255 << "#ff0000";
    QTest::newRow("green") << 21840 << 255 << 255 << "#00ff00";
    QTest::newRow("beyond the largest hue") << 65535 << 255 << 255 << "#ff0000";
}

void TestStatusMenuLamps::swatchTitles() {
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, brightness);
    QFETCH(QString, title);
    setState(1, true, hue, saturation, brightness);
    launchAndRead();
    // fixedEntries + 2 is the first block's swatch line.
    MenuItem* swatch = menu()->itemAtIndex(fixedEntries + 2);
    QCOMPARE(swatch->title(), title);
    QCOMPARE(swatch->hasAction(), false);
    // The image is filled with the colour its title names, and two opposite corners are checked.
    const QImage image = swatch->image().toImage();
    QCOMPARE(image.size(), QSize(15, 15));
    QCOMPARE(image.pixelColor(0, 0).name(), title);
    QCOMPARE(image.pixelColor(14, 14).name(), title);
}

// Values the lamp does not report read as 0: a black swatch and the slider at 0.
void TestStatusMenuLamps::lampWithoutColor() {
    // This state replaces the whole answer to the GET of /api/<username>. Its one light reports
    // neither hue, sat nor bri.
    const QJsonObject state{
        {"config", QJsonObject{{"name", "Philips hue"}}},
        {"lights",
         QJsonObject{{"1", QJsonObject{{"name", "Plug"}, {"state", QJsonObject{{"on", true}, {"reachable", true}}}}}}}};
    sim().setReplyOverride("GET", "/api/" + m_fixture->bridge.username, 200, QJsonDocument(state).toJson());
    launchAndRead();
    const QStringList block{
        "---",
        activeOn,
        "\"#000000\" image=15x15",
        "\" Plug\\n\\t\" submenu",
        "\"\" image=bar",
        "\" Plug\\n\\t\" action rep=\" Plug\\n\\t\" view=[slider 290x40 0-255 value=0 tip=\"0\"]",
    };
    QCOMPARE(describeEntries(*menu(), fixedEntries), block);
    // The badge counts the one reachable lamp.
    QCOMPARE(badge(), "1");
}

// Each read appends to the menu of its own rebuild, so the current menu holds one set of blocks.
void TestStatusMenuLamps::firstOfTwoRebuildsAnsweringLast() {
    int reads = 0;
    // The first GET is answered after 400 ms and every later one at once, so the second rebuild's
    // read answers before the first rebuild's.
    connect(&sim(), &SimBridge::requestReceived, this, [&](const SimRequest& request) {
        if (request.method == "GET")
            sim().setReplyDelay(++reads == 1 ? 400 : 0);
    });
    m_delegate->applicationDidFinishLaunching();
    const std::shared_ptr<Menu> first = m_delegate->statusBarMenu();
    m_delegate->pingTimerDidFire();
    const std::shared_ptr<Menu> second = m_delegate->statusBarMenu();
    // This waits for the faster second read. The first menu still holds only its fixed entries at
    // this point.
    QTRY_COMPARE(second->numberOfItems(), fixedEntries + 3 * 6);
    QCOMPARE(first->numberOfItems(), fixedEntries);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(reads, 2);
    QCOMPARE(second->numberOfItems(), fixedEntries + 3 * 6);
    // The late first read fills its own menu but does not make it the current one again.
    QCOMPARE(menu(), second.get());
    QCOMPARE(first->numberOfItems(), fixedEntries + 3 * 6);
    // The late read counts its own lamps only.
    QCOMPARE(badge(), "3");
}

void TestStatusMenuLamps::readAnsweringWhileMenuIsOpen_data() {
    QTest::addColumn<bool>("lampList");
    QTest::newRow("lamps") << true;
    QTest::newRow("no lamp list") << false;
}

void TestStatusMenuLamps::readAnsweringWhileMenuIsOpen() {
    QFETCH(bool, lampList);
    if (!lampList)
        m_fixture->storeUnknownUsername();
    // Replies are delayed by 300 ms, so the menu is open before its read answers.
    sim().setReplyDelay(300);
    m_delegate->applicationDidFinishLaunching();
    const std::shared_ptr<Menu> shown = m_delegate->statusBarMenu();
    m_delegate->statusItem()->popUpStatusItemMenu(shown);
    QVERIFY(shown->isOpen());
    QCOMPARE(shown->numberOfItems(), fixedEntries);

    // Three reachable lamps give three six-entry blocks; the unreachable notice is two entries.
    const int appended = lampList ? 3 * 6 : 2;
    QTRY_COMPARE(shown->numberOfItems(), fixedEntries + appended);
    QVERIFY(shown->isOpen());
    QCOMPARE(menu(), shown.get());
    // The same count is checked on the underlying QMenu, which shows the entries reached the
    // visible widget while it stayed open.
    QCOMPARE(shown->qMenu()->actions().size(), fixedEntries + appended);
    QCOMPARE(badge(), lampList ? "3" : "!");
    shown->close();
}

// Through the real entries and controls, as a click or typing would drive them; a group "Living"
// holds the first and third lamps.
void TestStatusMenuLamps::entriesDrivenAsClicksReachTheBridge_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("written");
    // Whether the writes carry the typed colour (red), in the form each lamp takes it.
    QTest::addColumn<bool>("red");
    QTest::newRow("All > Off") << "all off" << QList<int>{1, 2, 3} << false;
    QTest::newRow("second lamp's slider") << "lamp slider" << QList<int>{2} << false;
    QTest::newRow("second lamp > Turn On or Off") << "lamp switch" << QList<int>{2} << false;
    QTest::newRow("second lamp > hexadecimal Apply") << "lamp hex" << QList<int>{2} << true;
    QTest::newRow("group > RGB Apply") << "group rgb" << QList<int>{1, 3} << true;
    QTest::newRow("group > Off") << "group off" << QList<int>{1, 3} << false;
}

void TestStatusMenuLamps::entriesDrivenAsClicksReachTheBridge() {
    QFETCH(QString, path);
    QFETCH(QList<int>, written);
    QFETCH(bool, red);
    // The member ids are given as strings, and this order is how they are stored.
    m_fixture->addGroup("Living", {"0", "2"});
    launchAndRead();
    // The group's entry comes before the fixed ones; the second lamp's block after the first's.
    const int secondBlock = fixedEntries + 1 + 6;
    Menu* lamp = menu()->itemAtIndex(secondBlock + 3)->submenu();
    Menu* group = menu()->itemWithTitle("Living")->submenu();
    // Types each text into the next line edit, in the order the entries come, and then clicks the
    // push button in the last entry's view. For RGB, "255", "0" and "0" go into three fields.
    const auto typeAndApply = [](Menu* entrySubmenu, const QStringList& texts) {
        const auto fields = entrySubmenu->items();
        int typed = 0;
        for (MenuItem* item : fields) {
            if (auto* field = item->view() ? item->view()->findChild<QLineEdit*>() : nullptr)
                QTest::keyClicks(field, texts.at(typed++));
        }
        fields.last()->view()->findChild<QPushButton*>()->click();
    };
    if (path == "all off")
        QVERIFY(chooseEntry(*menu()->itemWithTitle("«All»")->submenu()->itemWithTitle("«Off»")));
    else if (path == "lamp slider")
        qobject_cast<QSlider*>(menu()->itemAtIndex(secondBlock + 5)->view())->setValue(100);
    else if (path == "lamp switch")
        QVERIFY(chooseEntry(*lamp->items().last()));
    else if (path == "lamp hex")
        typeAndApply(lamp->itemWithTitle("Set with Hex Color")->submenu(), {"ff0000"});
    else if (path == "group rgb")
        typeAndApply(group->itemWithTitle("Set with RGB Color")->submenu(), {"255", "0", "0"});
    else
        QVERIFY(chooseEntry(*group->itemWithTitle("«Off»")));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QList<int> lamps = m_fixture->lampsWritten();
    // Writes to several lamps may arrive in any order, so the list is sorted before the compare.
    std::sort(lamps.begin(), lamps.end());
    QCOMPARE(lamps, written);
    // Colour writes must equal exactly what colorWriteTo gives for red at full sat and bri. Switch
    // and brightness writes must carry neither sat nor ct.
    for (const LampRequest& write : stateWrites(sim())) {
        if (red)
            QCOMPARE(write.body, colorWriteTo(write.lamp, {{"hue", 0}, {"sat", 255}, {"bri", 255}}, 500));
        else
            QVERIFY(!write.body.contains("sat") && !write.body.contains("ct"));
    }
    // The bridge must not have answered any request with an error.
    QCOMPARE(sim().errorsAnswered(), QList<QJsonObject>{});
}

void TestStatusMenuLamps::nextMenuShowsWhatTheChosenEntryDid_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("shown");
    // Whether the entry's action has done its part by the time it returns.
    QTest::addColumn<bool>("atOnce");
    // This is how the group created by the action shows in the next menu.
    const QString group = "\"Group 1\" rep=group:Group 1 submenu";
    QTest::newRow("Create Group") << QStringList{"«Create Group»"} << group << true;
    QTest::newRow("Create Preset") << QStringList{"«Create Preset»"} << "\"Preset 1\" action rep=preset:Preset 1"
                                   << false;
    QTest::newRow("Random Mode > On") << QStringList{"«Random Mode»", "«On»"} << "\"«✓On»\" action" << true;
    QTest::newRow("All > Off") << QStringList{"«All»", "«Off»"} << activeOff << false;
    // With no path, the key chord pressed on the open menu should do what Create Group does.
    QTest::newRow("Ctrl+Shift+G with the menu open") << QStringList{} << group << true;
}

// The menu that opens after an entry was chosen shows what the entry did, once the bridge has taken
// its writes, and is ready before it opens.
void TestStatusMenuLamps::nextMenuShowsWhatTheChosenEntryDid() {
    QFETCH(QStringList, path);
    QFETCH(QString, shown);
    QFETCH(bool, atOnce);
    for (int lamp = 1; lamp <= 3; ++lamp)
        setState(lamp, true, 0, 255, 254);
    launchAndRead();
    StatusItem* item = m_delegate->statusItem();
    // The tray icon's Trigger opens the menu, as a click on the status item would.
    item->activate(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowExposed(menu()->qMenu()));
    if (path.isEmpty()) {
        QTest::keyClick(menu()->qMenu(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
    } else {
        MenuItem* entry = menu()->itemWithTitle(path.first());
        for (const QString& title : path.mid(1))
            entry = entry->submenu()->itemWithTitle(title);
        QVERIFY(chooseEntry(*entry));
    }
    // Choosing an entry, or pressing the shortcut, closes the menu.
    QVERIFY(!menu()->isOpen());
    // Everything the whole tree shows, the mode submenus included.
    const auto everything = [this] {
        QStringList entries = describeEntries(*menu());
        // Random Mode's submenu is added, so the ✓On entry can be found in the list.
        entries += describeEntries(*menu()->itemWithTitle("«Random Mode»")->submenu());
        return entries;
    };
    // The new menu comes after the entry's action.
    if (atOnce)
        QVERIFY(everything().contains(shown));
    QTRY_VERIFY(BridgeFixture::waitUntilIdle() && everything().contains(shown));
    const std::shared_ptr<Menu> ready = m_delegate->statusBarMenu();
    item->activate(QSystemTrayIcon::Trigger);
    // The menu that opens is the one prepared beforehand, not a rebuild made at the moment of
    // opening.
    QCOMPARE(menu(), ready.get());
    QVERIFY(ready->isOpen());
    // After All > Off, no lamp anywhere in the tree still shows Active - On.
    if (path.contains("«Off»"))
        QCOMPARE(everything().count(activeOn), 0);
    ready->close();
    // Ends the random mode that the Random Mode row turns on.
    m_delegate->randomizestop();
}

void TestStatusMenuLamps::openingAfterAChangeElsewhereShowsIt_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bridge saved in the preferences") << "host" << activeOn;
    QTest::newRow("preset renamed in the preferences") << "preset"
                                                       << "\"Evening\" action rep=preset:Evening";
    QTest::newRow("nothing") << "" << activeOn;
}

// Changes made outside the menu, with no bridge exchange to tell of them, show when it next opens.
void TestStatusMenuLamps::openingAfterAChangeElsewhereShowsIt() {
    QFETCH(QString, change);
    QFETCH(QString, shown);
    setState(1, true, 0, 255, 254);
    auto& defaults = UserDefaults::standardUserDefaults();
    const QString host = defaults.stringForKey(LumettaHostPrefKey);
    // For the host row, the launch uses a host that gives no answer; the real host is stored again
    // after the launch.
    if (change == "host")
        defaults.setObject(QStringLiteral("127.0.0.1:9"), LumettaHostPrefKey);
    // The preset is created before launch, so the launch's menu already lists it.
    auto preset = RZLumettaPresetStore::sharedStore()->createPreset();
    launchAndRead();
    const std::shared_ptr<Menu> before = m_delegate->statusBarMenu();
    const int reads = m_fixture->reads();
    if (change == "host")
        defaults.setObject(host, LumettaHostPrefKey);
    else if (change == "preset")
        preset->setName("Evening");

    m_delegate->statusItem()->activate(QSystemTrayIcon::Trigger);
    QVERIFY(menu()->isOpen());
    // A new menu is built on opening exactly when something changed since the last rebuild.
    QCOMPARE(menu() == before.get(), change.isEmpty());
    QTRY_VERIFY(describeEntries(*menu()).contains(shown));
    QVERIFY(BridgeFixture::waitUntilIdle());
    // Any change costs exactly one new read, and no change costs none. This holds for the preset
    // rename too.
    QCOMPARE(m_fixture->reads(), change.isEmpty() ? reads : reads + 1);
    menu()->close();
}

void TestStatusMenuLamps::wheelOverMenuSliderSendsNothing_data() {
    QTest::addColumn<QString>("slider");
    QTest::newRow("a lamp's") << "lamp";
    QTest::newRow("All's") << "All";
    QTest::newRow("a group's") << "group";
}

// Scrolling a long menu over its sliders changes no lamp; the menu may scroll instead.
void TestStatusMenuLamps::wheelOverMenuSliderSendsNothing() {
    QFETCH(QString, slider);
    m_fixture->addGroup("Living", {"0", "2"});
    launchAndRead();
    const std::shared_ptr<Menu> shown = m_delegate->statusBarMenu();
    m_delegate->statusItem()->popUpStatusItemMenu(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown->qMenu()));
    Menu* holding = shown.get();
    if (slider != "lamp") {
        // For All or the group, activating the parent entry opens its submenu, and the slider is
        // then looked for in that submenu.
        MenuItem* parent = shown->itemWithTitle(slider == "All" ? "«All»" : "Living");
        shown->qMenu()->setActiveAction(parent->qAction());
        QTRY_VERIFY(parent->submenu()->isOpen());
        holding = parent->submenu();
    }
    QSlider* wheeled = nullptr;
    // The last slider found is kept; in the main menu that is the third lamp's slider.
    for (MenuItem* entry : holding->items()) {
        if (auto* found = qobject_cast<QSlider*>(entry->view()))
            wheeled = found;
    }
    QVERIFY(wheeled);
    QTRY_VERIFY(wheeled->isVisible());
    const int value = wheeled->value();
    // Only requests sent after the wheel events are counted.
    sim().clearRequests();
    const QPointF centre = QRectF(wheeled->rect()).center();
    for (int notch = 0; notch < 3; ++notch) {
        // A y angle delta of -120 is one downward notch, and three are sent straight to the
        // slider.
        QWheelEvent wheel(centre, wheeled->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheeled, &wheel);
    }
    // The wheel leaves the value alone, and the slider takes no focus that could turn keys into
    // changes.
    QCOMPARE(wheeled->value(), value);
    QCOMPARE(wheeled->focusPolicy(), Qt::NoFocus);
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(sim().requests().size(), 0);
    shown->close();
}

QTEST_MAIN(TestStatusMenuLamps)
#include "tst_status_menu_lamps.moc"
