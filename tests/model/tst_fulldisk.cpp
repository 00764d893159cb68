// A full disk, made for real: a small tmpfs in a private mount namespace, filled to the last byte.
// Every save then fails, says so, and leaves the file it would have replaced exactly as it was;
// the user is told.
#include "app/RZLumettaAppDelegate.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/ControlTag.h"
#include "platform/LoginItems.h"
#include "platform/UserDefaults.h"
#include "support/BridgeFixture.h"
#include "support/FullTmpfs.h"
#include "support/LoopbackAddresses.h"
#include "support/PrefsControls.h"
#include "support/ToldNotices.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Which file a save targets: the settings plist, the presets archive, or the autostart entry
// written by LoginItems.
enum class Kind { Settings, Archive, AutostartEntry };

// An unreadable file yields the marker text rather than an empty array, so a deleted file never
// compares equal to earlier contents.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Lies under the tmpfs because init points XDG_CONFIG_HOME there.
QString settingsPath(const QString& domain = QStringLiteral("Lumetta")) {
    return FullTmpfs::path() + QStringLiteral("/config/Lumetta/") + domain + QStringLiteral(".plist");
}

// Drops the loaded defaults and stores, so the next access reads again from the current paths and
// disk.
void forgetLoaded() {
    UserDefaults::resetForTests();
    RZLumettaPresetStore::resetForTests();
    RZLumettaGroupStore::resetForTests();
}

} // namespace

// Required for QTest::addColumn<Kind> to accept the enum as a column type.
Q_DECLARE_METATYPE(Kind)

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveFailsAndKeepsTheOldBytes_data();
    void saveFailsAndKeepsTheOldBytes();
    void launchKeepsThePairing();
    void failedSavesAreTold_data();
    void failedSavesAreTold();
};

void TestFullDisk::initTestCase() {
    if (FullTmpfs::path().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no full disk can be made here: ") + FullTmpfs::why()));
}

// Order matters: the environment is set before forgetLoaded, so the stores reloaded afterwards
// resolve their paths inside the tmpfs.
void TestFullDisk::init() {
    FullTmpfs::clear();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FullTmpfs::path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FullTmpfs::path() + QStringLiteral("/data")));
    forgetLoaded();
}

void TestFullDisk::cleanup() {
    // Waits for pending bridge work first, so none of it runs against the next row's setup.
    BridgeFixture::waitUntilIdle();
    FullTmpfs::drain();
    forgetLoaded();
}

void TestFullDisk::saveFailsAndKeepsTheOldBytes_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("size");
    // Qt buffers writes below 16 KiB; those are the ones a full disk used to empty.
    for (const int size : {100, 15 * 1024, 17 * 1024, 256 * 1024}) {
        QTest::addRow("settings, %d bytes", size) << Kind::Settings << size;
        QTest::addRow("presets archive, %d bytes", size) << Kind::Archive << size;
    }
    // The size column is not used for the autostart entry.
    QTest::newRow("autostart entry") << Kind::AutostartEntry << 0;
}

void TestFullDisk::saveFailsAndKeepsTheOldBytes() {
    QFETCH(Kind, kind);
    QFETCH(int, size);
    auto& defaults = UserDefaults::standardUserDefaults();
    auto presets = RZLumettaPresetStore::sharedStore();
    LoginItems loginItems;
    QString path;
    switch (kind) {
    case Kind::Settings:
        defaults.setObject(QStringLiteral("127.0.0.1:8080"), LumettaHostPrefKey);
        QVERIFY(defaults.synchronize());
        path = settingsPath();
        break;
    case Kind::Archive:
        presets->createPreset()->setName(QStringLiteral("Evening"));
        QVERIFY(presets->save());
        path = presets->presetArchivePath();
        break;
    case Kind::AutostartEntry:
        QVERIFY(loginItems.addApplication());
        path = loginItems.entryPath();
        break;
    }
    const QByteArray before = bytesOf(path);
    // A non-empty file is needed, or an emptied file after the failed save would pass the
    // comparison.
    QVERIFY(before.size() > 0);
    // The disk is filled only after the first save has succeeded, so only the second save meets a
    // full disk.
    QVERIFY(FullTmpfs::fill());

    bool saved = true;
    switch (kind) {
    case Kind::Settings:
        // A string of size characters, so the rewritten file must grow beyond what is already on
        // disk.
        defaults.setObject(QString(size, u'n'), QStringLiteral("LumettaLongValue"));
        saved = defaults.synchronize();
        break;
    case Kind::Archive:
        presets->createPreset()->setName(QString(size, u'n'));
        saved = presets->save();
        break;
    case Kind::AutostartEntry:
        saved = loginItems.addApplication();
        break;
    }
    QVERIFY(!saved);
    QCOMPARE(bytesOf(path), before);
    // Exactly one file in the directory, hidden ones included: a failed save must leave no
    // temporary file beside the one it replaces.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A launch writes the settings back; on a full disk the pairing must survive it.
void TestFullDisk::launchKeepsThePairing() {
    auto& defaults = UserDefaults::standardUserDefaults();
    // The host where nobody listens, as in the refused row of TestBridgeOperation, so the launch
    // reaches no bridge.
    defaults.setObject(refusedLoopbackHost(), LumettaHostPrefKey);
    defaults.setObject(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), LumettaAPIUsernamePrefKey);
    QVERIFY(defaults.synchronize());
    const QByteArray before = bytesOf(settingsPath());
    QVERIFY(FullTmpfs::fill());
    // Created after the fill, so it records only the notices raised by the launch.
    const ToldNotices told;

    {
        // Scoped, so the delegate is destroyed before the file is compared.
        RZLumettaAppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        QTRY_COMPARE(told.texts(), QStringList{"Not Saved: The settings could not be written to disk: " +
                                               settingsPath() + " (No space left on device)"});
        BridgeFixture::waitUntilIdle();
    }
    QCOMPARE(bytesOf(settingsPath()), before);
    // Space is freed and the cache dropped first, so the pairing is read back from the file on
    // disk, not from memory.
    FullTmpfs::drain();
    forgetLoaded();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaHostPrefKey), refusedLoopbackHost());
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaAPIUsernamePrefKey),
             "0123456789ABCDEF0123456789ABCDEF");
}

void TestFullDisk::failedSavesAreTold_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("what");
    QTest::newRow("preset made from the menu") << "create preset"
                                               << "presets";
    QTest::newRow("lamp checked into a group") << "check lamp"
                                               << "groups";
    QTest::newRow("option switched in the preferences") << "switch option"
                                                        << "settings";
}

void TestFullDisk::failedSavesAreTold() {
    QFETCH(QString, action);
    QFETCH(QString, what);
    BridgeFixture bridge;
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(bridge.sim.hostWithPort(), LumettaHostPrefKey);
    // A reachable host and username, so the delegate's actions find a bridge with lamps.
    defaults.setObject(bridge.username, LumettaAPIUsernamePrefKey);
    auto groups = RZLumettaGroupStore::sharedStore();
    groups->createGroup()->setName(QStringLiteral("Desk"));
    QVERIFY(groups->save());
    auto presets = RZLumettaPresetStore::sharedStore();
    presets->createPreset()->setName(QStringLiteral("Evening"));
    QVERIFY(presets->save());
    // All three files are kept, so the test can show that no save touched any of them, not only
    // the one named in the notice.
    const QByteArray settingsBefore = bytesOf(settingsPath());
    const QByteArray presetsBefore = bytesOf(presets->presetArchivePath());
    const QByteArray groupsBefore = bytesOf(groups->groupArchivePath());
    RZLumettaAppDelegate delegate;
    const auto prefs = RZLumettaPrefsViewController::init();
    prefs->view();
    // Every save above happens before the fill, so only the action under test meets the full disk.
    QVERIFY(FullTmpfs::fill());
    const ToldNotices notices;

    if (action == "create preset") {
        delegate.createPreset();
    } else if (action == "check lamp") {
        QCheckBox box;
        box.setToolTip(QStringLiteral("Desk"));
        setControlTag(&box, 2);
        // Checked before the call, so checkedBox receives a ticked box for the group Desk.
        box.setChecked(true);
        delegate.checkedBox(&box);
    } else {
        prefsControl<QCheckBox>(*prefs, "useBlackAndWhiteMenuBarIconsCheckbox")->click();
    }

    QVERIFY(BridgeFixture::waitUntilIdle());
    // what picks the file whose path the notice must name.
    const QString path = what == u"presets"  ? presets->presetArchivePath()
                         : what == u"groups" ? groups->groupArchivePath()
                                             : settingsPath();
    // Exactly one notice, naming both the kind of data and the file path.
    QTRY_COMPARE(notices.texts(), QStringList{QStringLiteral("Not Saved: The %1 could not be written to disk: %2 (No "
                                                             "space left on device)")
                                                  .arg(what, path)});
    QCOMPARE(bytesOf(settingsPath()), settingsBefore);
    QCOMPARE(bytesOf(presets->presetArchivePath()), presetsBefore);
    QCOMPARE(bytesOf(groups->groupArchivePath()), groupsBefore);
}

// The namespace and the tmpfs are made before Qt starts any thread.
int main(int argc, char** argv) {
    // Sets up a 2 MiB tmpfs before QApplication exists, so no Qt thread is running yet.
    FullTmpfs::prepare(2 * 1024 * 1024);
    QApplication application(argc, argv);
    TestFullDisk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
