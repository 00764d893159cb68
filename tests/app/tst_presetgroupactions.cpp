// Presets and groups from the menu against the simulated bridge: snapshots saved when their read
// answers, presets written back without a read, lamps checked into groups, groups deleted.
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/ControlTag.h"
#include "platform/MenuItem.h"
#include "platform/UserDefaults.h"
#include "support/IndependentArchiveReader.h"
#include "support/LampRequests.h"
#include "support/PrefsControls.h"
#include "support/StoredBridgeFixture.h"
#include "support/ToldNotices.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QtTest>

namespace {

using GroupRows = QList<QPair<QString, QStringList>>;

// What the next launch finds in the archive files.
RZLumettaPresetStore::Items presetsOnDisk() {
    // Dropping the shared store makes the next sharedStore call load afresh from the archive file,
    // so the result shows what was saved, not what is held in memory.
    RZLumettaPresetStore::resetForTests();
    return RZLumettaPresetStore::sharedStore()->allPresets();
}

// Groups are reloaded from their archive the same way.
RZLumettaGroupStore::Items groupsOnDisk() {
    RZLumettaGroupStore::resetForTests();
    return RZLumettaGroupStore::sharedStore()->allGroups();
}

// Reducing each group to its name and lamp list keeps the store's order and lets QCOMPARE match
// contents instead of object identities.
GroupRows rowsOf(const RZLumettaGroupStore::Items& groups) {
    GroupRows rows;
    for (const auto& group : groups)
        rows.append({group->name(), group->lampArray()});
    return rows;
}

// The state bodies the bridge received, by lamp number.
QMap<int, QJsonObject> stateWritesByLamp(const SimBridge& bridge) {
    QMap<int, QJsonObject> writes;
    // A later write to the same lamp replaces an earlier one, so each lamp maps to the last body
    // it was sent.
    for (const LampRequest& write : stateWrites(bridge))
        writes.insert(write.lamp, write.body);
    return writes;
}

} // namespace

class TestPresetGroupActions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createdItemIsSavedWhenItsReadAnswers_data();
    void createdItemIsSavedWhenItsReadAnswers();
    void createTwiceGivesConsecutiveNamesBothSaved();
    void openPresetsTableListsTheNewPresetBeforeTheBridgeAnswers();
    void presetMadeWhileBridgeIsAwayIsNotStored_data();
    void presetMadeWhileBridgeIsAwayIsNotStored();
    void lampNamesAreSavedAsTextOtherReadersTake_data();
    void lampNamesAreSavedAsTextOtherReadersTake();
    void applyWritesStoredLampsToTheBridgeStoredNowWithoutReading();
    void checkBoxChangesEveryGroupOfItsName_data();
    void checkBoxChangesEveryGroupOfItsName();
    void deleteRemovesOnlyTheChosenGroup();

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestPresetGroupActions::init() {
    // A stored bridge with three lamps, the count that every snapshot below is checked against.
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
}

void TestPresetGroupActions::cleanup() {
    // The delegate goes first so it is gone before the bridge it talks to.
    m_delegate.reset();
    m_fixture.reset();
}

void TestPresetGroupActions::createdItemIsSavedWhenItsReadAnswers_data() {
    QTest::addColumn<bool>("preset");
    QTest::newRow("preset") << true;
    QTest::newRow("group") << false;
}

void TestPresetGroupActions::createdItemIsSavedWhenItsReadAnswers() {
    QFETCH(bool, preset);
    // The 300 ms reply delay keeps the read pending, so the checks before waitUntilIdle see the
    // item in memory while its file is still absent.
    m_fixture->bridge.sim.setReplyDelay(300);
    if (preset)
        m_delegate->createPreset();
    else
        m_delegate->createGroup();

    // In the list at once, on disk only once the bridge has answered.
    const QString path = preset ? RZLumettaPresetStore::sharedStore()->presetArchivePath()
                                : RZLumettaGroupStore::sharedStore()->groupArchivePath();
    const auto inMemory = preset ? RZLumettaPresetStore::sharedStore()->allPresets().value(0)->name()
                                 : RZLumettaGroupStore::sharedStore()->allGroups().value(0)->name();
    QCOMPARE(inMemory, preset ? "Preset 1" : "Group 1");
    QVERIFY(!QFile::exists(path));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QVERIFY(QFile::exists(path));
    // The bridge is read once per creation.
    QCOMPARE(m_fixture->reads(), 1);

    if (preset) {
        const auto saved = presetsOnDisk();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0)->hue()->lights().size(), 3);
    } else {
        const auto saved = groupsOnDisk();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0)->name(), "Group 1");
        // A new group starts with no lamps checked, yet it still holds a snapshot of all three
        // lights.
        QCOMPARE(saved.at(0)->lampArray(), QStringList());
        QCOMPARE(saved.at(0)->hue()->lights().size(), 3);
    }
}

void TestPresetGroupActions::createTwiceGivesConsecutiveNamesBothSaved() {
    // With the delay, both creations are pending at once; the second still gets the next name, and
    // saving it keeps the first.
    m_fixture->bridge.sim.setReplyDelay(200);
    m_delegate->createPreset();
    m_delegate->createPreset();
    QVERIFY(BridgeFixture::waitUntilIdle());

    const auto saved = presetsOnDisk();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0)->name(), "Preset 1");
    QCOMPARE(saved.at(1)->name(), "Preset 2");
    QCOMPARE(saved.at(0)->hue()->lights().size(), 3);
    QCOMPARE(saved.at(1)->hue()->lights().size(), 3);
}

void TestPresetGroupActions::openPresetsTableListsTheNewPresetBeforeTheBridgeAnswers() {
    m_delegate->setPvc(RZLumettaPrefsViewController::init());
    // Calling view loads the preferences view so that the table exists; prefsControl finds it by
    // object name.
    m_delegate->pvc()->view();
    QTableView* table = prefsControl<QTableView>(*m_delegate->pvc(), "presetsTableView");
    QVERIFY(table);
    QCOMPARE(table->model()->rowCount(), 0);

    m_fixture->bridge.sim.setReplyDelay(300);
    m_delegate->createPreset();
    // The row appears as soon as the preset is made, before the bridge has answered and before the
    // file is written.
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), "Preset 1");
    QVERIFY(!QFile::exists(RZLumettaPresetStore::sharedStore()->presetArchivePath()));
    // Waiting for idle here keeps the pending read from running on into cleanup.
    QVERIFY(BridgeFixture::waitUntilIdle());
}

void TestPresetGroupActions::presetMadeWhileBridgeIsAwayIsNotStored_data() {
    QTest::addColumn<bool>("unreachable");
    QTest::newRow("bridge unreachable") << true;
    QTest::newRow("username not accepted") << false;
}

// A preset without lamps would apply nothing: the open table loses the row again, the file keeps
// the presets it had, and the user learns why.
void TestPresetGroupActions::presetMadeWhileBridgeIsAwayIsNotStored() {
    QFETCH(bool, unreachable);
    // A first preset is made against a working bridge, so the file exists with one entry and its
    // bytes can be compared afterwards.
    m_delegate->createPreset();
    QVERIFY(BridgeFixture::waitUntilIdle());
    const QString path = RZLumettaPresetStore::sharedStore()->presetArchivePath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    m_delegate->setPvc(RZLumettaPrefsViewController::init());
    m_delegate->pvc()->view();
    QAbstractItemModel* table = prefsControl<QTableView>(*m_delegate->pvc(), "presetsTableView")->model();
    // The two rows break the bridge in different ways: the connection is closed at once, or the
    // stored username is one the bridge does not accept; both must end the same way.
    if (unreachable)
        m_fixture->bridge.sim.setFault(SimFault::CloseAtOnce);
    else
        m_fixture->storeUnknownUsername();
    // Notices are collected only from here on.
    const ToldNotices told;

    m_delegate->createPreset();
    // The failed preset shows in the open table at first and is taken out once its read fails.
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(BridgeFixture::waitUntilIdle());

    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(RZLumettaPresetStore::sharedStore()->allPresets().size(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file still holds exactly the bytes of the one good preset.
    QCOMPARE(file.readAll(), before);
    // The notice is polled for, since it may arrive after the bridge has gone idle.
    QTRY_COMPARE(told.texts(), QStringList{"Preset Not Made: The bridge did not answer; no preset was made"});
    // The next one takes the free name again.
    m_fixture->bridge.sim.setFault(SimFault::None);
    // The failed preset's name is free again, so the next name is Preset 2 rather than Preset 3.
    QCOMPARE(RZLumettaPresetStore::sharedStore()->generateName(), "Preset 2");
}

// A bridge may name a lamp with half of a surrogate pair ("\ud800" in its JSON). The snapshot
// keeps U+FFFD in its place, so that every reader of property lists takes the presets file.
void TestPresetGroupActions::lampNamesAreSavedAsTextOtherReadersTake_data() {
    // Each value is spliced into the reply bytes as it stands, so the bridge's JSON holds the
    // escape sequence itself.
    QTest::addColumn<QByteArray>("named"); // as the reply spells it
    QTest::addColumn<QString>("kept");
    QTest::newRow("lone first half") << QByteArray("\\ud800") << QStringLiteral("\ufffd");
    QTest::newRow("lone second half amid text") << QByteArray("Hall \\uDC00 2") << QStringLiteral("Hall \ufffd 2");
    QTest::newRow("halves the wrong way round") << QByteArray("\\udc00\\ud800") << QStringLiteral("\ufffd\ufffd");
    // A high half followed by a low half forms a whole character, and it is kept unchanged.
    QTest::newRow("a whole pair stays") << QByteArray("Desk \\ud83d\\udca1") << QStringLiteral("Desk \U0001F4A1");
    // The doubled backslash in the JSON is one literal backslash followed by plain text, so
    // nothing is replaced.
    QTest::newRow("an escaped backslash is no escape") << QByteArray("\\\\ud800") << QStringLiteral("\\ud800");
}

void TestPresetGroupActions::lampNamesAreSavedAsTextOtherReadersTake() {
    QFETCH(QByteArray, named);
    QFETCH(QString, kept);
    // The test is skipped, with the reason that missing returns, when the independent reader
    // cannot run.
    if (const QString missing = IndependentArchiveReader::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    SimBridge& sim = m_fixture->bridge.sim;
    QJsonObject lamp = sim.light(1);
    lamp.insert("name", "NAME");
    // The name is first set to a placeholder and the document is written compactly; the quoted
    // placeholder is then replaced byte for byte, because QJsonDocument would write its own
    // escapes instead of the raw ones.
    const QByteArray state = QJsonDocument(QJsonObject{{"lights", QJsonObject{{"1", lamp}}}})
                                 .toJson(QJsonDocument::Compact)
                                 .replace("\"NAME\"", '"' + named + '"');
    // The full-state read for the stored username now answers with lamp 1 alone, so the preset
    // holds a single light.
    sim.setReplyOverride("GET", "/api/" + m_fixture->bridge.username, 200, state);

    m_delegate->createPreset();
    QVERIFY(BridgeFixture::waitUntilIdle());

    const auto saved = presetsOnDisk();
    QCOMPARE(saved.size(), 1);
    // The store's own loader and the independent reader must both give the same name.
    QCOMPARE(saved.at(0)->hue()->lights().value(0)->name(), kept);
    const QJsonArray presets =
        IndependentArchiveReader::itemsOf(RZLumettaPresetStore::sharedStore()->presetArchivePath(), "RZLumettaPreset");
    QCOMPARE(presets.size(), 1);
    const QJsonArray lights = presets.at(0).toObject().value("hue").toObject().value("lights").toArray();
    QCOMPARE(lights.size(), 1);
    QCOMPARE(lights.at(0).toObject().value("name").toString(), kept);
}

// The snapshot is taken on one bridge and written to another under another username, as after the
// user paired with a new bridge: the stored settings of the moment decide, not the archived ones.
void TestPresetGroupActions::applyWritesStoredLampsToTheBridgeStoredNowWithoutReading() {
    // Lamp 1 is switched on at brightness 77 before the snapshot; lamp 2 stays off.
    m_fixture->bridge.sim.setLightState(1, {{"on", true}, {"bri", 77}, {"colormode", "hs"}});
    m_delegate->createPreset();
    QVERIFY(BridgeFixture::waitUntilIdle());
    const auto preset = presetsOnDisk().value(0);
    QVERIFY(preset);

    // A second simulated bridge with three lamps and its own user; the stored host and username
    // now point at it, and the first bridge's request log is cleared so that any later request to
    // it shows.
    BridgeFixture other(3);
    const QString otherUsername = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    other.sim.addUser(otherUsername);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(other.sim.hostWithPort(), LumettaHostPrefKey);
    defaults.setObject(otherUsername, LumettaAPIUsernamePrefKey);
    m_fixture->bridge.sim.clearRequests();

    // The menu entry carries the preset as its represented object, which is how applyPreset
    // receives it here.
    MenuItem entry(preset->name());
    entry.setRepresentedObject(QVariant::fromValue(preset));
    m_delegate->applyPreset(&entry);
    // Three requests, one per lamp, are awaited on the new bridge.
    QVERIFY(other.waitForRequests(3));

    // Every request is a PUT to a lamp path under the new username; the absence of any GET means
    // the stored lamps are written without reading the bridge first.
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
    for (const SimRequest& request : other.sim.requests()) {
        QCOMPARE(request.method, "PUT");
        QVERIFY2(request.path.startsWith("/api/" + otherUsername + "/lights/"), qPrintable(request.path));
    }
    const QMap<int, QJsonObject> writes = stateWritesByLamp(other.sim);
    QCOMPARE(writes.keys(), (QList<int>{1, 2, 3}));
    QCOMPARE(writes.value(1).value("on").toBool(), true);
    QCOMPARE(writes.value(1).value("bri").toInt(), 77);
    // A lamp that was off is only switched off.
    QCOMPARE(writes.value(2), (QJsonObject{{"on", false}}));
}

// The tool tip names the group, the tag gives the lamp number, and the check state says whether
// the lamp is added or removed; saved tells whether the archive file should exist afterwards.
void TestPresetGroupActions::checkBoxChangesEveryGroupOfItsName_data() {
    QTest::addColumn<GroupRows>("groups");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<GroupRows>("expected");
    QTest::addColumn<bool>("saved");

    const GroupRows living{{"Living", {"1"}}};
    QTest::newRow("check appends") << living << "Living" << 3 << true << GroupRows{{"Living", {"1", "3"}}} << true;
    // Checking does not test whether the lamp is already in the group, so a second copy is
    // appended.
    QTest::newRow("check appends a second copy")
        << GroupRows{{"Living", {"3"}}} << "Living" << 3 << true << GroupRows{{"Living", {"3", "3"}}} << true;
    // Unchecking removes every copy of the lamp, not just the first.
    QTest::newRow("uncheck takes out every copy")
        << GroupRows{{"Living", {"3", "1", "3"}}} << "Living" << 3 << false << GroupRows{{"Living", {"1"}}} << true;
    // Every group named Living changes, including the one with no lamps; Kitchen is left alone.
    QTest::newRow("two groups of one name both change")
        << GroupRows{{"Living", {"0"}}, {"Kitchen", {"0"}}, {"Living", {}}} << "Living" << 2 << true
        << GroupRows{{"Living", {"0", "2"}}, {"Kitchen", {"0"}}, {"Living", {"2"}}} << true;
    // Names must match exactly, case included; when no group matches, nothing changes and no file
    // is written.
    QTest::newRow("names compare exactly") << living << "living" << 3 << true << living << false;
    QTest::newRow("group gone") << living << "Hall" << 3 << true << living << false;
}

void TestPresetGroupActions::checkBoxChangesEveryGroupOfItsName() {
    QFETCH(GroupRows, groups);
    QFETCH(QString, toolTip);
    QFETCH(int, tag);
    QFETCH(bool, checked);
    QFETCH(GroupRows, expected);
    QFETCH(bool, saved);
    // Groups added through the fixture leave no archive file, as the rows with saved false show,
    // so the file's existence shows a save by checkedBox.
    for (const auto& [name, lamps] : groups)
        m_fixture->addGroup(name, lamps);

    QCheckBox box(QStringLiteral("Lamp"));
    box.setToolTip(toolTip);
    // The lamp number travels in the control tag.
    setControlTag(&box, tag);
    box.setChecked(checked);
    m_delegate->checkedBox(&box);

    QCOMPARE(rowsOf(RZLumettaGroupStore::sharedStore()->allGroups()), expected);
    QCOMPARE(QFile::exists(RZLumettaGroupStore::sharedStore()->groupArchivePath()), saved);
    // When a save is expected, the reloaded file must hold the same rows as memory.
    if (saved)
        QCOMPARE(rowsOf(groupsOnDisk()), expected);
}

void TestPresetGroupActions::deleteRemovesOnlyTheChosenGroup() {
    // The two groups share a name, so deletion has to follow the represented object, not the name.
    const auto first = m_fixture->addGroup("Living", {"0"});
    const auto second = m_fixture->addGroup("Living", {"1"});
    MenuItem entry(QStringLiteral("Delete Group"));
    entry.setRepresentedObject(QVariant::fromValue(second));
    m_delegate->deleteGroup(&entry);

    // Comparing the item list checks that the very first object remains, not merely one with equal
    // rows.
    QCOMPARE(RZLumettaGroupStore::sharedStore()->allGroups(), RZLumettaGroupStore::Items{first});
    QCOMPARE(rowsOf(groupsOnDisk()), (GroupRows{{"Living", {"0"}}}));

    // An entry of a group that is gone removes nothing.
    const auto remaining = RZLumettaGroupStore::sharedStore()->allGroups();
    // The entry still points at the removed group, which the store no longer holds.
    m_delegate->deleteGroup(&entry);
    QCOMPARE(RZLumettaGroupStore::sharedStore()->allGroups(), remaining);
}

QTEST_MAIN(TestPresetGroupActions)
#include "tst_presetgroupactions.moc"
