// The lamp and group rename windows: the lamp's flash, its one rename on the bridge and the stop
// of its flash; the group's new name in the store and its archive file.
#include "model/RZLumettaGroupStore.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "support/ToldNotices.h"
#include "windows/GroupRenameViewController.h"
#include "windows/RenameViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Wraps a lamp name the way the tests hand names to the windows: label("Desk") gives " Desk\n\t",
// with a leading blank and a trailing newline and tab. The tests expect the window title to drop
// only the newline and tab, so the title is " Desk" and keeps its blank.
QString label(const QString& name) {
    return QStringLiteral(" %1\n\t").arg(name);
}

// With the window's button, or with Return in its name field.
void confirm(WindowController& controller, const QString& by = QStringLiteral("button")) {
    // Any value other than "return" clicks the button. Both controls are found by object name, so
    // the window's field and button must keep the names newname and changeButton.
    if (by == QLatin1String("return"))
        QTest::keyClick(controller.window()->findChild<QLineEdit*>(QStringLiteral("newname")), Qt::Key_Return);
    else
        controller.window()->findChild<QPushButton*>(QStringLiteral("changeButton"))->click();
}

// The store is reset before it is asked for its groups, so sharedStore() builds a fresh store. The
// names come back in store order as that store reads them, not from the group objects the test
// changed in memory.
QStringList storedGroupNames() {
    RZLumettaGroupStore::resetForTests();
    QStringList names;
    for (const auto& group : RZLumettaGroupStore::sharedStore()->allGroups())
        names.append(group->name());
    return names;
}

} // namespace

// Every test builds its own StoredBridgeFixture and window, and cleanup() tears down both, so no
// bridge state or window carries over from one test or data row to the next.
class TestRenameWindows : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void lampRename_data();
    void lampRename();
    void refusedRenameIsTold_data();
    void refusedRenameIsTold();
    void lampRenameReadsTheNameWhenTheReplyArrives();
    void lampRenameWithBridgeGone();
    void lampWindowClosedRenamesNothing();
    void groupRename_data();
    void groupRename();
    void deletedGroupKeepsItsName();

private:
    RenameViewController* openLampWindow(const QString& name);

    // Made in each test with a small number, 0 to 2. The tests expect lamps numbered from 1, and
    // lamps added with addLight follow on in the order they are added.
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    // Held as shared_ptr so that lampRenameReadsTheNameWhenTheReplyArrives can drop this reference
    // and use a weak_ptr to see that the controller stays alive until its pending bridge work
    // ends.
    std::shared_ptr<RenameViewController> m_lampWindow;
    std::shared_ptr<GroupRenameViewController> m_groupWindow;
};

// The windows are released first and the bridge is then let go idle, with posted events delivered,
// before the fixture goes. Any request a window still has in flight therefore ends against a
// bridge that still exists.
void TestRenameWindows::cleanup() {
    m_lampWindow.reset();
    m_groupWindow.reset();
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    m_fixture.reset();
}

// The wait lets the bridge read and the flash that opening the window starts finish before the
// test acts. The returned pointer is valid only while m_lampWindow holds the window.
RenameViewController* TestRenameWindows::openLampWindow(const QString& name) {
    m_lampWindow = RenameViewController::initWithWindowNibName(QStringLiteral("RenameViewController"));
    m_lampWindow->setName(name);
    m_lampWindow->showWindow();
    BridgeFixture::waitUntilIdle();
    return m_lampWindow.get();
}

void TestRenameWindows::lampRename_data() {
    QTest::addColumn<QStringList>("lamps");
    QTest::addColumn<QString>("name");
    // Bridge numbers of the lamps that the window's name picks out. These lamps are flashed on
    // opening and have their flash stopped on confirm; lampRename also expects them to be the only
    // lamps renamed.
    QTest::addColumn<QList<int>>("targetLamps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmBy");
    // The name that reaches the bridge; null where none is sent.
    QTest::addColumn<QString>("renamed");
    const QString reading = QStringLiteral("Reading Lamp");
    QTest::newRow("single lamp") << QStringList{"Desk"} << label("Desk") << QList<int>{1} << reading << "button"
                                 << reading;
    QTest::newRow("third of three") << QStringList{"Desk", "Hall", "Porch"} << label("Porch") << QList<int>{3}
                                    << reading << "button" << reading;
    // With two lamps named Twin, only lamp 1, the first match, is flashed and renamed; lamp 3 is
    // left alone.
    QTest::newRow("two lamps of one label")
        << QStringList{"Twin", "Desk", "Twin"} << label("Twin") << QList<int>{1} << reading << "button" << reading;
    // No lamp is named Attic, so renamed is set but targetLamps is empty. renamedLamps follows
    // targetLamps, so nothing is flashed, renamed or stopped.
    QTest::newRow("label of no lamp") << QStringList{"Desk"} << label("Attic") << QList<int>{} << reading << "button"
                                      << reading;
    QTest::newRow("Return confirms") << QStringList{"Desk"} << label("Desk") << QList<int>{1} << reading << "return"
                                     << reading;
    // An empty name sends no rename write, but the flash of lamp 1 is still stopped.
    QTest::newRow("empty name renames nothing") << QStringList{"Desk"} << label("Desk") << QList<int>{1} << ""
                                                << "button" << QString();
    // Forty characters are typed and Return is pressed, but the field holds at most 32, so 32 x's
    // reach the bridge.
    QTest::newRow("the field keeps 32 characters")
        << QStringList{"Desk"} << label("Desk") << QList<int>{1} << QString(40, u'x') << "return" << QString(32, u'x');
}

void TestRenameWindows::lampRename() {
    QFETCH(QStringList, lamps);
    QFETCH(QString, name);
    QFETCH(QList<int>, targetLamps);
    QFETCH(QString, typed);
    QFETCH(QString, confirmBy);
    QFETCH(QString, renamed);
    const ToldNotices notices;
    m_fixture = std::make_unique<StoredBridgeFixture>(0);
    for (const QString& lamp : lamps)
        m_fixture->bridge.sim.addLight(lamp);

    RenameViewController* controller = openLampWindow(name);
    // For label("Porch") the expected title is " Porch".
    QCOMPARE(controller->window()->windowTitle(), QString(name).remove(u'\n').remove(u'\t'));
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "lselect"), targetLamps);
    // Clearing here leaves only the requests that confirming causes for the checks below.
    m_fixture->bridge.sim.clearRequests();

    // Typed as key events, as a user would, so the field's own limits apply to what it holds.
    QTest::keyClicks(controller->newname(), typed);
    confirm(*controller, confirmBy);
    // The window is already hidden right after confirming, before the bridge work the next line
    // waits for.
    QVERIFY(!controller->window()->isVisible());
    BridgeFixture::waitUntilIdle();
    // Confirming makes exactly one read from the bridge, whatever the number of lamps.
    QCOMPARE(m_fixture->reads(), 1);
    // A null renamed means no name write is expected for any lamp.
    const QList<int> renamedLamps = renamed.isNull() ? QList<int>{} : targetLamps;
    QCOMPARE(lampsOf(lampChanges(m_fixture->bridge.sim)), renamedLamps);
    for (const LampRequest& change : lampChanges(m_fixture->bridge.sim))
        QCOMPARE(change.body, (QJsonObject{{"name", renamed}}));
    // The flash is stopped with alert "none" on the same lamps that were flashed, even when no
    // name was sent.
    QCOMPARE(lampsAlerted(m_fixture->bridge.sim, "none"), targetLamps);
    // The rename goes first, then the stop of the flash.
    QStringList writes;
    for (const SimRequest& request : m_fixture->bridge.sim.requests())
        if (request.method == QLatin1String("PUT"))
            writes.append(request.path.section(u'/', 3));
    QStringList expected;
    // For each lamp the rename write, when one is expected, comes directly before that lamp's
    // state write.
    for (int lamp : targetLamps) {
        if (!renamed.isNull())
            expected << QStringLiteral("lights/%1").arg(lamp);
        expected << QStringLiteral("lights/%1/state").arg(lamp);
    }
    QCOMPARE(writes, expected);
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
    QVERIFY(notices.texts().isEmpty());
}

void TestRenameWindows::refusedRenameIsTold_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    // The bridge answers HTTP 200 but puts an error entry in the body, and the expected reason is
    // that entry's description.
    QTest::newRow("error entry") << 200
                                 << QByteArray(R"([{"error":{"type":7,"address":"/lights/1/name",)"
                                               R"("description":"invalid value, Porch, for parameter, name"}}])")
                                 << "invalid value, Porch, for parameter, name";
    // An empty body with status 503, so the reason is built from the status alone.
    QTest::newRow("HTTP error") << 503 << QByteArray() << "The bridge answered with HTTP status 503";
}

// A rename the bridge refuses is told in a notification that names the lamp and gives the reason.
void TestRenameWindows::refusedRenameIsTold() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    // Only the PUT on the lamp's own path, which carries the rename, gets this reply; the flash
    // writes go to lights/1/state.
    m_fixture->bridge.sim.setReplyOverride("PUT", "/api/" + m_fixture->bridge.username + "/lights/1", status, reply);
    const ToldNotices notices;
    RenameViewController* controller = openLampWindow(label(QStringLiteral("Lamp 1")));
    QTest::keyClicks(controller->newname(), QStringLiteral("Porch"));
    confirm(*controller);
    // Retried because the notice only comes after the bridge's reply. The lamp is named without
    // the blank, newline and tab that label() adds.
    QTRY_COMPARE(notices.texts(), QStringList{"Lamp 1 not renamed: " + reason});
}

void TestRenameWindows::lampRenameReadsTheNameWhenTheReplyArrives() {
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    RenameViewController* controller = openLampWindow(label(QStringLiteral("Lamp 2")));
    // The text is set while the window is open; it is not the name that will be sent.
    controller->newname()->setText(QStringLiteral("Early"));
    m_fixture->bridge.sim.clearRequests();
    // Every answer now takes 100 ms, so the rename's work is still pending when the text is
    // changed after confirming.
    m_fixture->bridge.sim.setReplyDelay(100);

    confirm(*controller);
    controller->newname()->setText(QStringLiteral("Late"));
    const std::weak_ptr<RenameViewController> watched = m_lampWindow;
    // Once the test's own reference is dropped and posted events are delivered, the weak_ptr shows
    // that something else still holds the controller.
    m_lampWindow.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!watched.expired());

    // The name sent is "Late", the field's text when the reply came, not "Early", its text when
    // the user confirmed.
    QTRY_COMPARE(lampChanges(m_fixture->bridge.sim), (QList<LampRequest>{{2, {{"name", "Late"}}}}));
    BridgeFixture::waitUntilIdle();
    // Once the bridge is idle, the last holder lets go and the controller is freed.
    QTRY_VERIFY(watched.expired());
}

void TestRenameWindows::lampRenameWithBridgeGone() {
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    RenameViewController* controller = openLampWindow(label(QStringLiteral("Lamp 1")));
    m_fixture->bridge.sim.clearRequests();
    // Each connection is closed at once, so no reply reaches the window.
    m_fixture->bridge.sim.setFault(SimFault::CloseAtOnce);

    controller->newname()->setText(QStringLiteral("Porch"));
    confirm(*controller);
    // The window hides on confirm even though the bridge never answers.
    QVERIFY(!controller->window()->isVisible());
    BridgeFixture::waitUntilIdle();
    // The transport may try the read again on a fresh connection; only reads reach the bridge.
    QVERIFY(!m_fixture->bridge.sim.requests().isEmpty());
    for (const SimRequest& request : m_fixture->bridge.sim.requests())
        QCOMPARE(request.method, QStringLiteral("GET"));
}

// Closing the window instead of confirming sends nothing at all: no read, no rename and no stop of
// the flash.
void TestRenameWindows::lampWindowClosedRenamesNothing() {
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    RenameViewController* controller = openLampWindow(label(QStringLiteral("Lamp 1")));
    m_fixture->bridge.sim.clearRequests();
    controller->newname()->setText(QStringLiteral("Porch"));
    controller->close();
    BridgeFixture::waitUntilIdle();
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
}

void TestRenameWindows::groupRename_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("confirmBy");
    QTest::newRow("a new name") << "Upstairs"
                                << "button";
    QTest::newRow("Return confirms") << "Upstairs"
                                     << "return";
    // An empty name is accepted and stored as the group's name.
    QTest::newRow("empty") << ""
                           << "button";
    // A name another group already has is accepted as well; the store then holds two groups named
    // Kitchen.
    QTest::newRow("another group's name") << "Kitchen"
                                          << "button";
}

void TestRenameWindows::groupRename() {
    QFETCH(QString, newName);
    QFETCH(QString, confirmBy);
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    m_fixture->addGroup(QStringLiteral("Kitchen"), {"0"});
    const auto hall = m_fixture->addGroup(QStringLiteral("Hall"), {"0", "1"});
    // Store order is Kitchen, Hall, Den, and the archive check below expects that order back.
    m_fixture->addGroup(QStringLiteral("Den"), {"1"});

    m_groupWindow = GroupRenameViewController::initWithWindowNibName(QStringLiteral("GroupRenameViewController"));
    m_groupWindow->setName(QStringLiteral("Hall"));
    m_groupWindow->setMyGroup(hall);
    m_groupWindow->showWindow();
    // The group window shows the name as given, with none of the padding that lamp labels carry.
    QCOMPARE(m_groupWindow->window()->windowTitle(), QStringLiteral("Hall"));
    m_groupWindow->newname()->setText(newName);
    confirm(*m_groupWindow, confirmBy);

    QVERIFY(!m_groupWindow->window()->isVisible());
    QCOMPARE(hall->name(), newName);
    // Only the name changes; the group's lamp list is untouched.
    QCOMPARE(hall->lampArray(), (QStringList{"0", "1"}));
    // Saved: a fresh store reads the new name from the archive file.
    QCOMPARE(storedGroupNames(), (QStringList{"Kitchen", newName, "Den"}));
    // A group rename is kept locally only: no request reaches the bridge.
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
}

void TestRenameWindows::deletedGroupKeepsItsName() {
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    m_fixture->addGroup(QStringLiteral("Kitchen"), {"0"});
    const auto hall = m_fixture->addGroup(QStringLiteral("Hall"), {"1"});
    // Saved first, so the archive holds both groups before the window opens.
    RZLumettaGroupStore::sharedStore()->save();

    m_groupWindow = GroupRenameViewController::initWithWindowNibName(QStringLiteral("GroupRenameViewController"));
    m_groupWindow->setName(QStringLiteral("Hall"));
    m_groupWindow->setMyGroup(hall);
    m_groupWindow->showWindow();
    // Index 1 is Hall, the group the window is editing.
    RZLumettaGroupStore::sharedStore()->removeGroupAtIndex(1);
    m_groupWindow->newname()->setText(QStringLiteral("Kitchen"));
    confirm(*m_groupWindow);

    QVERIFY(!m_groupWindow->window()->isVisible());
    // The removed group keeps its old name after confirming.
    QCOMPARE(hall->name(), QStringLiteral("Hall"));
    // The archive read back holds only Kitchen: the removal is kept and confirming the rename does
    // not bring Hall back.
    QCOMPARE(storedGroupNames(), QStringList{"Kitchen"});
}

// The test runs inside a full application, because it shows windows and uses timers.
QTEST_MAIN(TestRenameWindows)
#include "tst_rename_windows.moc"
