// The start-at-login box of the preferences and the autostart entry behind it, for real files in
// a temporary settings folder.
#include "platform/LoginItems.h"
#include "support/IsolatedSettings.h"
#include "support/PrefsControls.h"
#include "support/WaitOnClock.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Path of the autostart entry; a new LoginItems per call resolves it under the isolated settings
// active at that moment.
QString entryPath() {
    return LoginItems().entryPath();
}

// Makes the folder first so the write cannot fail for lack of it; the file is closed when it
// leaves scope. A failed QVERIFY leaves only this helper.
void writeEntry(const QByteArray& contents) {
    QVERIFY(QDir().mkpath(QFileInfo(entryPath()).absolutePath()));
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

// Each test runs in its own temporary settings folder, so entries written by one test are gone in
// the next.
class TestPrefsLoginItem : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boxShowsTheEntryAtLoad_data();
    void boxShowsTheEntryAtLoad();
    void tickingCreatesTheEntry();
    void untickingRemovesTheEntry();
    void changesMadeElsewhereShow();
    void entryThatCannotBeWrittenLeavesTheBoxUnticked();

private:
    std::shared_ptr<RZLumettaPrefsViewController> loadedPrefs();
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestPrefsLoginItem::init() {
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestPrefsLoginItem::cleanup() {
    m_settings.reset();
}

// view() loads the view, which is when the box is set from the entry on disk.
std::shared_ptr<RZLumettaPrefsViewController> TestPrefsLoginItem::loadedPrefs() {
    auto pvc = RZLumettaPrefsViewController::init();
    pvc->view();
    return pvc;
}

// An entry with Hidden=true exists but is switched off, so the box must stay unticked.
void TestPrefsLoginItem::boxShowsTheEntryAtLoad_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("no entry") << QByteArray() << false;
    QTest::newRow("an entry") << QByteArray("[Desktop Entry]\nType=Application\nExec=lumetta\n") << true;
    QTest::newRow("an entry switched off")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=lumetta\nHidden=true\n") << false;
}

void TestPrefsLoginItem::boxShowsTheEntryAtLoad() {
    QFETCH(QByteArray, entry);
    QFETCH(bool, ticked);
    if (!entry.isEmpty())
        writeEntry(entry);
    const auto pvc = loadedPrefs();
    QCOMPARE(prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked(), ticked);
    QCOMPARE(pvc->willLaunchAtLogin(), ticked);
}

void TestPrefsLoginItem::tickingCreatesTheEntry() {
    const auto pvc = loadedPrefs();
    LoginItems watcher;
    // A separate LoginItems watches the entry, so its changed signal shows the change was
    // reported.
    QSignalSpy reported(&watcher, &LoginItems::changed);

    prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->click();

    QVERIFY(LoginItems().containsApplication());
    // The box follows the entry, also once the change has been reported.
    QVERIFY(reported.wait());
    // The box must stay ticked after the report and a short wait, not be set back by it.
    QVERIFY(waitOnClock(0.2));
    QVERIFY(prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());
}

void TestPrefsLoginItem::untickingRemovesTheEntry() {
    // The entry exists before the view loads, so the box starts ticked.
    QVERIFY(LoginItems().addApplication());
    const auto pvc = loadedPrefs();
    QVERIFY(prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());

    prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->click();

    QVERIFY(!QFile::exists(entryPath()));
    QVERIFY(!prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());
}

void TestPrefsLoginItem::changesMadeElsewhereShow() {
    const auto pvc = loadedPrefs();
    QVERIFY(!prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());

    // The entry is changed by another LoginItems, not by the box; QTRY waits until the box
    // follows.
    QVERIFY(LoginItems().addApplication());
    QTRY_VERIFY(prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());

    QVERIFY(QFile::remove(entryPath()));
    QTRY_VERIFY(!prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());
}

// A file where the autostart folder should be: nothing can be written, and the box says so.
void TestPrefsLoginItem::entryThatCannotBeWrittenLeavesTheBoxUnticked() {
    const QString folder = QFileInfo(entryPath()).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    // Opening this path for writing creates an empty file where the autostart folder should be.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto pvc = loadedPrefs();
    // Writing the entry reports an info message starting "Cannot "; this keeps it from counting
    // against the test.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Cannot ")));

    prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->click();

    // The write failed, so the box must not show as ticked.
    QVERIFY(!prefsControl<QCheckBox>(*pvc, "launchAtLoginCheckbox")->isChecked());
}

QTEST_MAIN(TestPrefsLoginItem)
#include "tst_prefs_loginitem.moc"
