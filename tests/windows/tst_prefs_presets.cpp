// The presets table of the preferences over the shared preset store: in-place rename, add, remove,
// the remove button and the cloud copy, with a simulated bridge and real archive files.
#include "bridge/RZHue.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/CloudMirror.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackAddresses.h"
#include "support/PrefsControls.h"
#include "support/StoredBridgeFixture.h"
#include "support/ToldNotices.h"
#include "windows/CloudCopies.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Names in list order, so comparisons check order as well as content.
QStringList namesIn(const QList<std::shared_ptr<RZLumettaPreset>>& presets) {
    QStringList names;
    for (const auto& preset : presets)
        names << preset->name();
    return names;
}

// The presets as a new process would read them from the archive file.
QList<std::shared_ptr<RZLumettaPreset>> savedPresets() {
    // Replaces the shared store, so the next sharedStore reads the archive file anew and anything
    // held only in memory is not seen.
    RZLumettaPresetStore::resetForTests();
    return RZLumettaPresetStore::sharedStore()->allPresets();
}

// The presets of the cloud copy.
QList<std::shared_ptr<RZLumettaPreset>> cloudCopy() {
    // An absent copy gives an empty byte array. value_or turns a failed unarchive into an empty
    // list, so the result is then empty rather than an error.
    const QByteArray copy = UserDefaults::standardUserDefaults().objectForKey(CloudCopies::presetsKey).toByteArray();
    const auto root = KeyedUnarchiver::unarchiveObjectWithData(copy, RZLumettaPreset::decodableClasses());
    QList<std::shared_ptr<RZLumettaPreset>> presets;
    for (const QVariant& element : root.value_or(QVariant()).toList())
        presets << std::dynamic_pointer_cast<RZLumettaPreset>(element.value<CodingPtr>());
    return presets;
}

qsizetype lampsOf(const std::shared_ptr<RZLumettaPreset>& preset) {
    // -1 marks a null preset or one without a hue object; otherwise it is the light count, so 0 is
    // a preset whose read has not filled it.
    return preset && preset->hue() ? preset->hue()->lights().size() : -1;
}

} // namespace

// Each test gets fresh settings and archive files from StoredBridgeFixture and a controller whose
// view loads only when the test asks.
class TestPrefsPresets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableShowsTheStore();
    void reloadWaitsForTheView();
    void renameInPlace_data();
    void renameInPlace();
    void addSnapshotsTheBridge();
    void addWhileTheBridgeIsAway_data();
    void addWhileTheBridgeIsAway();
    void remove_data();
    void remove();
    void removeButtonFollowsTheLastClick();
    void cloudCopyFollowsAddAndRename();

private:
    void storePresets(const QStringList& names);
    void loadShownPrefs();
    void clickRow(int row);
    QTableView* table() const { return prefsControl<QTableView>(*m_pvc, "presetsTableView"); }
    QStringList shownNames() const;

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
};

void TestPrefsPresets::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>();
    // Zeroed so startCount counts only this test's mirror starts.
    CloudMirror::resetForTests();
    // The view is left unloaded here; reloadWaitsForTheView depends on that.
    m_pvc = RZLumettaPrefsViewController::init();
}

void TestPrefsPresets::cleanup() {
    // The controller goes before the fixture whose settings it reads.
    m_pvc.reset();
    m_fixture.reset();
}

// Creates and names the presets in order, then saves once, so the archive file holds them all.
void TestPrefsPresets::storePresets(const QStringList& names) {
    auto store = RZLumettaPresetStore::sharedStore();
    for (const QString& name : names)
        store->createPreset()->setName(name);
    store->save();
}

// Shown and exposed so that clicks and the in-place editor act on real geometry.
void TestPrefsPresets::loadShownPrefs() {
    m_pvc->view();
    m_pvc->view()->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pvc->view()->window()));
}

void TestPrefsPresets::clickRow(int row) {
    // visualRect is in viewport coordinates, so the click is sent to the viewport, not the table.
    const QRect cell = table()->visualRect(table()->model()->index(row, 0));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
}

// Reads column 0 of the table's model, which is what is shown rather than what the store holds.
QStringList TestPrefsPresets::shownNames() const {
    QStringList names;
    for (int row = 0; row < table()->model()->rowCount(); ++row)
        names << table()->model()->index(row, 0).data().toString();
    return names;
}

void TestPrefsPresets::tableShowsTheStore() {
    storePresets({"Evening", "Reading", "Party"});
    m_pvc->view();
    QCOMPARE(shownNames(), (QStringList{"Evening", "Reading", "Party"}));
    // Row 1 is editable for in-place rename; nothing is selected yet, so remove is disabled.
    QVERIFY(table()->model()->flags(table()->model()->index(1, 0)) & Qt::ItemIsEditable);
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "removePresetButton")->isEnabled());

    // A preset made from the menu shows once the table is reloaded.
    RZLumettaPresetStore::sharedStore()->createPreset()->setName(QStringLiteral("From the menu"));
    // The preset is created without a save; it appears only after this explicit reload.
    m_pvc->reloadPresetsTable();
    QCOMPARE(shownNames(), (QStringList{"Evening", "Reading", "Party", "From the menu"}));
}

void TestPrefsPresets::reloadWaitsForTheView() {
    // A reload before the view loads must not load it, and no presets table may exist anywhere in
    // the application.
    m_pvc->reloadPresetsTable();
    QVERIFY(!m_pvc->isViewLoaded());
    const QWidgetList widgets = QApplication::allWidgets();
    QVERIFY(std::none_of(widgets.begin(), widgets.end(),
                         [](const QWidget* widget) { return widget->objectName() == "presetsTableView"; }));
}

void TestPrefsPresets::renameInPlace_data() {
    QTest::addColumn<QString>("typed");
    // A new name, an empty one, a duplicate and surrounding blanks are each expected to be stored
    // exactly as typed.
    QTest::newRow("a new name") << "Night";
    QTest::newRow("empty") << "";
    QTest::newRow("another preset's name") << "Party";
    QTest::newRow("blanks kept") << "  Night  ";
}

// Typed into the cell's editor and confirmed with Return, taken as it stands and saved.
void TestPrefsPresets::renameInPlace() {
    QFETCH(QString, typed);
    storePresets({"Evening", "Reading", "Party"});
    loadShownPrefs();

    // Opens the delegate's QLineEdit inside the viewport for row 1.
    table()->edit(table()->model()->index(1, 0));
    auto* editor = table()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);

    // The delegate commits what was typed from the event loop, after the key.
    const QStringList expected{"Evening", typed, "Party"};
    QTRY_COMPARE(shownNames(), expected);
    // savedPresets reads the archive again, so the rename must have been saved and not only shown.
    QCOMPARE(namesIn(savedPresets()), expected);
}

void TestPrefsPresets::addSnapshotsTheBridge() {
    storePresets({"Evening"});
    m_pvc->view();

    // With one preset already present the new row is named Preset 1, as it is with none in
    // cloudCopyFollowsAddAndRename.
    m_pvc->addPreset();

    QCOMPARE(shownNames(), (QStringList{"Evening", "Preset 1"}));
    // The bridge read runs after addPreset returns. waitUntilIdle waits for it before the single
    // read and the three saved lamps are checked.
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), 1);
    const auto saved = savedPresets();
    QCOMPARE(namesIn(saved), (QStringList{"Evening", "Preset 1"}));
    QCOMPARE(lampsOf(saved.last()), 3);
}

void TestPrefsPresets::addWhileTheBridgeIsAway_data() {
    QTest::addColumn<bool>("unreachable");
    // Two ways the read fails: a host that refuses connections, or a username the bridge does not
    // accept.
    QTest::newRow("bridge unreachable") << true;
    QTest::newRow("username not accepted") << false;
}

// The row shows until the bridge has failed to answer, and no preset without lamps is stored.
void TestPrefsPresets::addWhileTheBridgeIsAway() {
    QFETCH(bool, unreachable);
    storePresets({"Evening"});
    if (unreachable)
        UserDefaults::standardUserDefaults().setObject(refusedLoopbackHost(), LumettaHostPrefKey);
    else
        m_fixture->storeUnknownUsername();
    // The cloud copy is on so the test can check that it never keeps the failed preset.
    UserDefaults::standardUserDefaults().setBool(true, LumettaiCloud);
    m_pvc->view();
    // Collects the notices told to the user from here on.
    const ToldNotices told;

    m_pvc->addPreset();

    // The row shows at once, before the read, and is gone once the read has failed.
    QCOMPARE(shownNames(), (QStringList{"Evening", "Preset 1"}));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(shownNames(), QStringList{"Evening"});
    QCOMPARE(namesIn(RZLumettaPresetStore::sharedStore()->allPresets()), QStringList{"Evening"});
    QCOMPARE(namesIn(cloudCopy()), QStringList{"Evening"});
    QCOMPARE(namesIn(savedPresets()), QStringList{"Evening"});
    // Polled, since the notice may come after the bridge goes idle.
    QTRY_COMPARE(told.texts(), QStringList{"Preset Not Made: The bridge did not answer; no preset was made"});
}

void TestPrefsPresets::remove_data() {
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("buttonEnabled");
    // -1 means no click. Removing the last row leaves no row at its index, so the button is
    // expected disabled; after the middle row there is still a row at index 1, so it stays
    // enabled.
    QTest::newRow("the middle row") << 1 << QStringList{"Evening", "Party"} << true;
    QTest::newRow("the last row") << 2 << QStringList{"Evening", "Reading"} << false;
    QTest::newRow("no row selected") << -1 << QStringList{"Evening", "Reading", "Party"} << false;
}

// A row the list still has after the removal stays selected, and the button with it.
void TestPrefsPresets::remove() {
    QFETCH(int, clicked);
    QFETCH(QStringList, left);
    QFETCH(bool, buttonEnabled);
    storePresets({"Evening", "Reading", "Party"});
    loadShownPrefs();
    if (clicked >= 0)
        clickRow(clicked);

    // Called directly rather than through the button, so it acts on whatever selection the click
    // left; with none, nothing is removed.
    m_pvc->removePreset();

    QCOMPARE(shownNames(), left);
    QCOMPARE(namesIn(RZLumettaPresetStore::sharedStore()->allPresets()), left);
    QCOMPARE(namesIn(savedPresets()), left);
    QCOMPARE(prefsControl<QPushButton>(*m_pvc, "removePresetButton")->isEnabled(), buttonEnabled);
}

// The button follows the last click in the table and the last removal, not the store.
void TestPrefsPresets::removeButtonFollowsTheLastClick() {
    storePresets({"Evening"});
    loadShownPrefs();
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "removePresetButton")->isEnabled());

    clickRow(0);
    // Clicking the only row enables the button; removing it through the button empties the table
    // and disables it again.
    QVERIFY(prefsControl<QPushButton>(*m_pvc, "removePresetButton")->isEnabled());

    QTest::mouseClick(prefsControl<QPushButton>(*m_pvc, "removePresetButton"), Qt::LeftButton);
    QCOMPARE(shownNames(), QStringList());
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "removePresetButton")->isEnabled());
}

// The copy written by an add holds the new preset before its read has filled it; the one written
// by a later rename holds what the read stored.
void TestPrefsPresets::cloudCopyFollowsAddAndRename() {
    // The cloud copy is on and there are no presets, so the add is all the copy can hold.
    UserDefaults::standardUserDefaults().setBool(true, LumettaiCloud);
    m_pvc->view();

    m_pvc->addPreset();

    // The copy is written at the add, before the read: it holds Preset 1 with zero lamps, while
    // the store later gets three.
    QCOMPARE(namesIn(cloudCopy()), QStringList{"Preset 1"});
    QCOMPARE(lampsOf(cloudCopy().first()), 0);
    QCOMPARE(CloudMirror::startCount(), 1);
    // Polls until the read fills the stored preset with three lamps.
    QTRY_COMPARE(lampsOf(RZLumettaPresetStore::sharedStore()->allPresets().first()), 3);

    // Renames row 0 the way a committed edit in the table would.
    m_pvc->setObjectValue(QStringLiteral("Snapshot"), 0);

    QCOMPARE(namesIn(cloudCopy()), QStringList{"Snapshot"});
    QCOMPARE(lampsOf(cloudCopy().first()), 3);
    // A second mirror start, for the copy written by the rename.
    QCOMPARE(CloudMirror::startCount(), 2);
}

QTEST_MAIN(TestPrefsPresets)
#include "tst_prefs_presets.moc"
