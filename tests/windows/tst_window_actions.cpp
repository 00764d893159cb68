// The delegate's actions that open the single-lamp, alarm and rename windows: a new controller
// from its interface file each time, kept in its field, given its target from the menu entry,
// its window shown; an earlier window of the kind stays open until it is closed.
#include "app/RZLumettaAppDelegate.h"
#include "model/RZLumettaGroup.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "windows/GroupRenameViewController.h"
#include "windows/RZWindowController.h"
#include "windows/RenameViewController.h"
#include "windows/TimerWindowController.h"

#include <QComboBox>
#include <QWindow>
#include <QtTest>

namespace {

// Leading space, trailing newline and tab; titles are expected to drop only the newline and tab,
// so the leading space stays.
const QString lampLabelText = QStringLiteral(" Lamp 2\n\t");

} // namespace

using Action = void (RZLumettaAppDelegate::*)(MenuItem*);
// Lets a pointer to a delegate action be a column type, so one data-driven body runs each alarm
// and rename action.
Q_DECLARE_METATYPE(Action)

class TestWindowActions : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a new fixture and a new delegate, so no controller carries over
    // between tests.
    void init();
    void cleanup();

    void singleLampWindow();
    void singleLampWindowEndsTheModes();
    void alarmWindows_data();
    void alarmWindows();
    void lampRenameWindow();
    void groupRenameWindow();
    void eachOpeningMakesANewWindow();
    void titlesShowTheirTargetWithoutControlCharacters_data();
    void titlesShowTheirTargetWithoutControlCharacters();

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestWindowActions::init() {
    // Three stored lamps; the popup count of 3 and the flashed list {1, 2, 3} rest on this number.
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
}

void TestWindowActions::cleanup() {
    // Windows close first, so controllers whose lifetime follows their window are released before
    // the delegate.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    m_delegate.reset();
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    // The fixture goes last, after bridge work is idle and posted events are delivered, so work
    // from the test still finds its simulated bridge.
    m_fixture.reset();
}

void TestWindowActions::singleLampWindow() {
    m_delegate->turnblue();
    const auto controller = m_delegate->dpController();
    QVERIFY(controller);
    QCOMPARE(controller->windowNibName(), QStringLiteral("RZWindowController"));
    QVERIFY(controller->window()->isVisible());
    // The popup fills from the bridge after the window shows, so the count is polled until it
    // reaches the three lamps.
    QTRY_COMPARE(controller->popup()->count(), 3);
}

void TestWindowActions::singleLampWindowEndsTheModes() {
    m_delegate->randomize();
    // The test only means something when random mode has started; without it, ending the modes
    // would pass trivially.
    if (!m_delegate->randomizing())
        QSKIP("the random colour mode does not start in this build");
    m_delegate->turnblue();
    QVERIFY(!m_delegate->randomizing());
    QVERIFY(!m_delegate->loopmode());
    QVERIFY(m_delegate->dpController()->window()->isVisible());
}

// Each row gives the action, the entry's tooltip and represented object, the timer controller's
// expected name and name2, and the lamps expected to get an "lselect" alert.
void TestWindowActions::alarmWindows_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("represented");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QList<int>>("flashed");
    QTest::newRow("All") << Action(&RZLumettaAppDelegate::alarmsetall) << "1" << lampLabelText << "All" << QString()
                         << QList<int>{1, 2, 3};
    QTest::newRow("a lamp") << Action(&RZLumettaAppDelegate::alarmset) << "1" << lampLabelText << lampLabelText
                            << QString() << QList<int>{2};
    // The group "Hall" added in alarmWindows holds the entries "0" and "2", and the lamps expected
    // to flash are 1 and 3.
    QTest::newRow("a group") << Action(&RZLumettaAppDelegate::alarmsetgroup) << "Hall" << QString() << "Hall"
                             << "Group" << QList<int>{1, 3};
}

void TestWindowActions::alarmWindows() {
    QFETCH(Action, action);
    QFETCH(QString, toolTip);
    QFETCH(QString, represented);
    QFETCH(QString, name);
    QFETCH(QString, name2);
    QFETCH(QList<int>, flashed);
    // Every row adds the group; only the "a group" row names it.
    m_fixture->addGroup(QStringLiteral("Hall"), {"0", "2"});
    MenuItem entry(QStringLiteral("Set Alarm"));
    entry.setToolTip(toolTip);
    entry.setRepresentedObject(represented);

    (m_delegate.get()->*action)(&entry);
    const auto controller = m_delegate->timerController();
    QVERIFY(controller);
    QCOMPARE(controller->windowNibName(), QStringLiteral("TimerWindowController"));
    QCOMPARE(controller->name(), name);
    QCOMPARE(controller->name2(), name2);
    QVERIFY(controller->window()->isVisible());
    // The expected title is the name with newlines and tabs removed: " Lamp 2\n\t" becomes " Lamp
    // 2".
    QCOMPARE(controller->window()->windowTitle(), QString(name).remove(u'\n').remove(u'\t'));
    // Alerts reach the simulated bridge some time after the window opens, hence the polling
    // compare.
    QTRY_COMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), flashed);
}

void TestWindowActions::lampRenameWindow() {
    MenuItem entry(QStringLiteral("Rename Lamp"));
    entry.setRepresentedObject(lampLabelText);
    m_delegate->rename(&entry);

    const auto controller = m_delegate->renameViewController();
    QVERIFY(controller);
    QCOMPARE(controller->windowNibName(), QStringLiteral("RenameViewController"));
    QCOMPARE(controller->name(), lampLabelText);
    QVERIFY(controller->window()->isVisible());
    // The rename window flashes the lamp its label names, here lamp 2.
    QTRY_COMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), QList<int>{2});
}

void TestWindowActions::groupRenameWindow() {
    const auto group = m_fixture->addGroup(QStringLiteral("Hall"), {"0"});
    MenuItem entry(QStringLiteral("Rename Group"));
    entry.setToolTip(QStringLiteral("Hall"));
    entry.setRepresentedObject(QVariant::fromValue(group));
    m_delegate->renameGroup(&entry);

    const auto controller = m_delegate->grouprenameViewController();
    QVERIFY(controller);
    QCOMPARE(controller->windowNibName(), QStringLiteral("GroupRenameViewController"));
    QCOMPARE(controller->name(), QStringLiteral("Hall"));
    // The controller keeps the very group object the entry carried, not a copy found by name.
    QCOMPARE(controller->myGroup(), group);
    QVERIFY(controller->window()->isVisible());
    QCOMPARE(controller->window()->windowTitle(), QStringLiteral("Hall"));
}

// The delegate keeps the newer controller; the earlier window stays open, and its controller lives
// until that window closes.
void TestWindowActions::eachOpeningMakesANewWindow() {
    // A null entry still has to open a window.
    m_delegate->alarmsetall(nullptr);
    // A weak pointer keeps the test from holding the first controller alive, so its expiry shows
    // when the delegate and window let go.
    const std::weak_ptr<TimerWindowController> first = m_delegate->timerController();
    m_delegate->alarmsetall(nullptr);
    const auto second = m_delegate->timerController();
    QVERIFY(!first.expired());
    QVERIFY(first.lock() != second);
    QVERIFY(first.lock()->window()->isVisible());
    QVERIFY(second->window()->isVisible());

    BridgeFixture::waitUntilIdle();
    first.lock()->close();
    // The controller is released some events after its window closes, so expiry is polled.
    QTRY_VERIFY(first.expired());
    QVERIFY(second->window()->isVisible());
}

// Each row gives the action, the target text and the title expected in the title bar.
void TestWindowActions::titlesShowTheirTargetWithoutControlCharacters_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");
    const auto alarm = Action(&RZLumettaAppDelegate::alarmset);
    const auto rename = Action(&RZLumettaAppDelegate::rename);
    const auto group = Action(&RZLumettaAppDelegate::renameGroup);
    QTest::newRow("alarm, lamp label") << alarm << " Kitchen\n\t"
                                       << " Kitchen";
    QTest::newRow("rename, lamp label") << rename << " Kitchen\n\t"
                                        << " Kitchen";
    // The escape character, the line separator and the trailing newline and tab are dropped; the
    // printable "[31m" stays.
    QTest::newRow("alarm, escape and line separator") << alarm << " Red\x1b[31m\u2028Lamp\n\t"
                                                      << " Red[31mLamp";
    // The "[*]" must appear as literal text, not be taken as Qt's unsaved-changes placeholder.
    QTest::newRow("rename, the unsaved mark") << rename << " Lamp [*]\n\t"
                                              << " Lamp [*]";
    // The tab and carriage return are removed without a space put in their place.
    QTest::newRow("group with a tab and a carriage return") << group << "Up\tstairs\r"
                                                            << "Upstairs";
}

// What the title bar shows: the bridge and the user name lamps and groups as they like.
void TestWindowActions::titlesShowTheirTargetWithoutControlCharacters() {
    QFETCH(Action, action);
    QFETCH(QString, target);
    QFETCH(QString, shown);
    // Every row stores a group named by the target with no members; only the group row passes it
    // on.
    const auto stored = m_fixture->addGroup(target, {});
    MenuItem entry(QStringLiteral("Set Alarm"));
    entry.setToolTip(target);
    // renameGroup needs the group object; the alarm and lamp rename actions take the target text.
    entry.setRepresentedObject(action == &RZLumettaAppDelegate::renameGroup ? QVariant::fromValue(stored)
                                                                            : QVariant(target));
    (m_delegate.get()->*action)(&entry);
    // The alarm rows read the timer controller; the rename rows replace it with their own
    // controller.
    WindowController* opened = m_delegate->timerController().get();
    if (action == &RZLumettaAppDelegate::rename)
        opened = m_delegate->renameViewController().get();
    else if (action == &RZLumettaAppDelegate::renameGroup)
        opened = m_delegate->grouprenameViewController().get();
    QVERIFY(opened && opened->window()->windowHandle());
    // The native window's title is what the title bar shows, so it is read instead of the widget's
    // title.
    QCOMPARE(opened->window()->windowHandle()->title(), shown);
}

QTEST_MAIN(TestWindowActions)
#include "tst_window_actions.moc"
