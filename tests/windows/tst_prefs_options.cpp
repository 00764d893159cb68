// The option boxes that act at once (tray icons, sleep, the cloud copies) and the about texts,
// on the real interface file with fresh settings.
#include "app/RZLumettaAppDelegate.h"
#include "model/LumettaArchiveFile.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/CloudMirror.h"
#include "platform/KeyedArchiver.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "support/FakeLogind.h"
#include "support/PathObstacles.h"
#include "support/PrefsControls.h"
#include "support/StoredBridgeFixture.h"
#include "windows/AboutPage.h"
#include "windows/CloudCopies.h"
#include "windows/Hyperlink.h"
#include "windows/PrefsOptions.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads an option straight from the shared defaults, so a check sees whatever the last write or
// reload left there, not what a control shows.
QVariant stored(const QString& key) {
    return UserDefaults::standardUserDefaults().objectForKey(key);
}

// The list an archived copy holds: the names of its items, or nullopt when its root is not a list.
std::optional<QStringList> archivedNames(const QVariant& copy, const KeyedUnarchiver::DecodableClasses& classes) {
    // Both an unarchive that yields no root and a root of any type other than a list give nullopt,
    // so a copy holding a single object instead of a list counts as no list.
    const std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(copy.toByteArray(), classes);
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList names;
    for (const QVariant& element : root->toList())
        names << std::dynamic_pointer_cast<RZLumettaPreset>(element.value<CodingPtr>())->name();
    return names;
}

// Whether a copy is an archive whose root is nothing.
bool archivesNothing(const QVariant& copy) {
    const std::optional<QVariant> root =
        KeyedUnarchiver::unarchiveObjectWithData(copy.toByteArray(), RZLumettaPreset::decodableClasses());
    // All three must hold: the stored value is a byte array, it unarchives, and what it unarchives
    // to is an invalid QVariant. An absent key yields a null QVariant whose type is not
    // QByteArray, so a copy that was never written fails here instead of passing as empty.
    return copy.typeId() == QMetaType::QByteArray && root && !root->isValid();
}

// The pages the links of a label lead to, in order.
QList<QUrl> linkedPages(const QLabel* label) {
    // Captures the target of each double-quoted href in the label's rich text; being static, the
    // pattern is built once and shared by every call.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QList<QUrl> pages;
    // globalMatch walks the text from left to right, so the list keeps the order in which the
    // links appear. linksOpenTheirPages relies on this when it pairs each Tab and Return with the
    // next page.
    for (auto match = href.globalMatch(label->text()); match.hasNext();)
        pages << QUrl(match.next().captured(1));
    return pages;
}

// An installed copy as `cmake --install` lays it out, with a README of its own.
class InstalledCopyWithReadme {
public:
    // Lays out an executable, a desktop entry and a README under a temporary prefix. Pointing
    // XDG_DATA_DIRS at the prefix's share folder then presents it as an installed copy. Everything
    // is removed when the object goes out of scope.
    InstalledCopyWithReadme() {
        write("bin/lumetta", "#!/bin/sh\n");
        // Set after the write. setPermissions replaces the whole set, so the script ends up
        // readable and executable by its owner alone.
        QFile(m_prefix.filePath("bin/lumetta")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        write("share/applications/lumetta.desktop", "[Desktop Entry]\nExec=lumetta\n");
        write("share/doc/lumetta/README.md", "# Lumetta\n");
    }
    // The folder that linksLeadToTheProjectPage puts into XDG_DATA_DIRS for rows marked installed.
    QString dataFolder() const { return m_prefix.filePath("share"); }
    // The README that the installed rows expect as the page; it lies under the data folder above,
    // where a search of XDG_DATA_DIRS can reach it.
    QString readme() const { return m_prefix.filePath("share/doc/lumetta/README.md"); }

private:
    // Parent folders are made first because QFile does not create missing directories. A failed
    // open leaves the file absent and does not fail the test.
    void write(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(m_prefix.filePath(path)).absolutePath());
        QFile file(m_prefix.filePath(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }
    // Every path above is relative to this folder, and its lifetime bounds the whole layout.
    QTemporaryDir m_prefix;
};

// Links the desktop would open, caught instead of reaching a browser.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // Each URL handed to open, in arrival order, for comparison with the pages the labels list.
    QList<QUrl> urls;
public slots:
    // Its name matches the slot name given to QDesktopServices::setUrlHandler, which invokes it by
    // name for each file URL in place of launching an application.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Each test starts from fresh settings from StoredBridgeFixture and a controller that init wires
// to its own StatusItem; a fake logind on a private system bus lives for the whole case.
class TestPrefsOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxesShowStoredOptions();
    void monochromeIcons_data();
    void monochromeIcons();
    void launchShowsTheIconsOfTheOption_data();
    void launchShowsTheIconsOfTheOption();
    void sleepModeHoldsTheSleepDelay();
    void iCloudOnWithoutArchiveFiles();
    void iCloudOnCopiesTheArchiveFiles();
    void iCloudOnWithAnObstacleAtAnArchivePath_data();
    void iCloudOnWithAnObstacleAtAnArchivePath();
    void iCloudOffLeavesTheCopies();
    void versionLabel();
    void linksInTheLinkColor_data();
    void linksInTheLinkColor();
    void linksOpenTheirPages();
    void linksLeadToTheProjectPage_data();
    void linksLeadToTheProjectPage();

private:
    std::shared_ptr<RZLumettaPrefsViewController> loadedPrefs();

    // Created once per case, so sleep-delay locks can be counted across every test.
    std::unique_ptr<FakeLogind> m_logind;
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    // The status item whose images the monochrome option changes. The controller is handed a raw
    // pointer to it, so it is built before m_pvc and released after it.
    std::unique_ptr<StatusItem> m_statusItem;
    // Loaded in init. Tests that store options before loading build their own controller with
    // loadedPrefs, because this one read the defaults earlier.
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
};

void TestPrefsOptions::initTestCase() {
    m_logind = std::make_unique<FakeLogind>();
    // The fake needs a dbus-daemon; without one the whole case fails here instead of each test
    // failing later.
    QVERIFY2(m_logind->isRunning(), "needs dbus-daemon (scripts/install-deps)");
    // Becomes the system bus before any test runs, so Workspace, checked next, listens to this
    // fake rather than the machine's logind.
    m_logind->becomeSystemBus();
    QVERIFY(Workspace::shared().isListeningToSystemBus());
}

void TestPrefsOptions::init() {
    // Order matters: fresh settings come first, the mirror counter is zeroed so startCount counts
    // only this test's starts, and the status item exists before the controller is given it.
    m_fixture = std::make_unique<StoredBridgeFixture>();
    CloudMirror::resetForTests();
    m_statusItem = std::make_unique<StatusItem>();
    m_pvc = loadedPrefs();
}

void TestPrefsOptions::cleanup() {
    // Cleared first so that a data folder set by a row of linksLeadToTheProjectPage cannot leak
    // into the next test.
    qunsetenv("XDG_DATA_DIRS");
    // The controller goes before the status item it points at.
    m_pvc.reset();
    m_statusItem.reset();
    // Releases any sleep delay a test left held. QTRY then waits for the fake logind to see the
    // lock dropped, so the next test starts with zero locks.
    Workspace::shared().releaseSleepDelay();
    QTRY_COMPARE(m_logind->heldLocks(), 0);
    // The fixture goes last, after everything that may still read its settings.
    m_fixture.reset();
}

// Binds a new controller to m_statusItem and forces its view to load, so its boxes read the
// options stored at this moment.
std::shared_ptr<RZLumettaPrefsViewController> TestPrefsOptions::loadedPrefs() {
    auto pvc = RZLumettaPrefsViewController::init();
    pvc->setStatusItem(m_statusItem.get());
    pvc->view();
    return pvc;
}

void TestPrefsOptions::boxesShowStoredOptions() {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, LumettaUseBlackAndWhiteMenuBarIcons);
    defaults.setBool(false, LumettaSleepMode);
    defaults.setBool(false, LumettaTwitter);
    defaults.setBool(true, LumettaFacebook);
    defaults.setBool(true, LumettaiCloud);

    // Loaded after the options are stored so the new view reads them at load; m_pvc, loaded in
    // init, saw the defaults from before.
    const auto pvc = loadedPrefs();

    QVERIFY(prefsControl<QCheckBox>(*pvc, "useBlackAndWhiteMenuBarIconsCheckbox")->isChecked());
    QVERIFY(!prefsControl<QCheckBox>(*pvc, "sleepMode")->isChecked());
    QVERIFY(!prefsControl<QCheckBox>(*pvc, "twitterButton")->isChecked());
    QVERIFY(prefsControl<QCheckBox>(*pvc, "facebookButton")->isChecked());
    QVERIFY(prefsControl<QCheckBox>(*pvc, "iCloudButton")->isChecked());
}

void TestPrefsOptions::monochromeIcons_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("alternateImage");
    // Ticking gives the symbol image with a white alternate; unticking gives the bulb image for
    // both the normal and the alternate image.
    QTest::newRow("ticked") << true << "lamps_symbol"
                            << "lamps_symbol-white";
    QTest::newRow("unticked") << false << "bulb"
                              << "bulb";
}

void TestPrefsOptions::monochromeIcons() {
    QFETCH(bool, ticked);
    QFETCH(QString, image);
    QFETCH(QString, alternateImage);
    QCheckBox* box = prefsControl<QCheckBox>(*m_pvc, "useBlackAndWhiteMenuBarIconsCheckbox");
    // Set to the opposite state first, so that the click below turns the box into this row's state
    // whatever the stored option was.
    box->setChecked(!ticked);

    box->click();

    QCOMPARE(m_statusItem->image(), image);
    QCOMPARE(m_statusItem->alternateImage(), alternateImage);
    // Reloaded before reading, so the value compared is the one the settings hold after a fresh
    // read and not only in memory.
    m_fixture->settings.reload();
    QCOMPARE(stored(LumettaUseBlackAndWhiteMenuBarIcons), QVariant(ticked));
}

void TestPrefsOptions::launchShowsTheIconsOfTheOption_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("alternateImage");
    QTest::newRow("ticked") << QVariant(true) << "lamps_symbol"
                            << "lamps_symbol-white";
    QTest::newRow("unticked") << QVariant(false) << "bulb"
                              << "bulb";
    // The never-set row stores an invalid QVariant and expects the same icons as false. Its toBool
    // is false, so the box is expected unticked as well.
    QTest::newRow("never set") << QVariant() << "bulb"
                               << "bulb";
}

// After a restart the icons and the box agree with the option.
void TestPrefsOptions::launchShowsTheIconsOfTheOption() {
    QFETCH(QVariant, stored);
    QFETCH(QString, image);
    QFETCH(QString, alternateImage);
    // Stored before the delegate exists, so it plays the part of a value left by an earlier run.
    UserDefaults::standardUserDefaults().setObject(stored, LumettaUseBlackAndWhiteMenuBarIcons);
    RZLumettaAppDelegate delegate;
    // The delegate builds its own status item and controller, apart from those made in init, so
    // the checks go through delegate.statusItem() and delegate.pvc().
    delegate.applicationDidFinishLaunching();

    QCOMPARE(delegate.statusItem()->image(), image);
    QCOMPARE(delegate.statusItem()->alternateImage(), alternateImage);
    QCOMPARE(delegate.pvc()->view()->findChild<QCheckBox*>("useBlackAndWhiteMenuBarIconsCheckbox")->isChecked(),
             stored.toBool());
}

void TestPrefsOptions::sleepModeHoldsTheSleepDelay() {
    // Each ignoreMessage also requires that exact info message during the test; the stored value
    // appears at the end of the text.
    QTest::ignoreMessage(QtInfoMsg, "Turn Sleep Mode On 1");
    prefsControl<QCheckBox>(*m_pvc, "sleepMode")->click();
    // The option reads back as the string 1 through stringForKey.
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaSleepMode), QStringLiteral("1"));
    // The lock is taken over the bus asynchronously, so QTRY polls until the fake logind counts
    // one held lock and Workspace reports holding it.
    QTRY_COMPARE(m_logind->heldLocks(), 1);
    QTRY_VERIFY(Workspace::shared().holdsSleepDelay());

    QTest::ignoreMessage(QtInfoMsg, "Turn Sleep Mode Off 0");
    prefsControl<QCheckBox>(*m_pvc, "sleepMode")->click();
    m_fixture->settings.reload();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaSleepMode), QStringLiteral("0"));
    QTRY_COMPARE(m_logind->heldLocks(), 0);
    // Checked without polling, once the fake already shows zero locks.
    QVERIFY(!Workspace::shared().holdsSleepDelay());
}

void TestPrefsOptions::iCloudOnWithoutArchiveFiles() {
    // Precondition: the fresh fixture has neither archive file, so the copies have nothing to
    // read.
    QVERIFY(!QFile::exists(PrefsOptions::presetArchivePath()));
    QVERIFY(!QFile::exists(PrefsOptions::groupArchivePath()));
    QTest::ignoreMessage(QtInfoMsg, "Turn iCloud On");

    prefsControl<QCheckBox>(*m_pvc, "iCloudButton")->click();

    // With no files, each copy is still written, as an archive of nothing rather than left absent.
    QVERIFY(archivesNothing(stored(CloudCopies::presetsKey)));
    QVERIFY(archivesNothing(stored(CloudCopies::groupsKey)));
    // Two mirror starts are expected for the single click.
    QCOMPARE(CloudMirror::startCount(), 2);
    QVERIFY(prefsControl<QCheckBox>(*m_pvc, "iCloudButton")->isChecked());
    m_fixture->settings.reload();
    QCOMPARE(stored(LumettaiCloud), QVariant(true));
}

// The copies come from the files, not from the lists in memory.
void TestPrefsOptions::iCloudOnCopiesTheArchiveFiles() {
    auto presets = RZLumettaPresetStore::sharedStore();
    presets->createPreset()->setName(QStringLiteral("Evening"));
    presets->createPreset()->setName(QStringLiteral("Reading"));
    presets->save();
    // Created after the save, so it exists only in memory; a copy holding just the two saved names
    // shows the copy was taken from the file.
    presets->createPreset();
    // The group store is saved so its archive file exists; the single group matches the one list
    // item expected below.
    m_fixture->addGroup(QStringLiteral("Hall"), {QStringLiteral("0")});
    RZLumettaGroupStore::sharedStore()->save();

    prefsControl<QCheckBox>(*m_pvc, "iCloudButton")->click();

    QCOMPARE(archivedNames(stored(CloudCopies::presetsKey), RZLumettaPreset::decodableClasses()),
             (QStringList{"Evening", "Reading"}));
    const auto group = KeyedUnarchiver::unarchiveObjectWithData(stored(CloudCopies::groupsKey).toByteArray(),
                                                                RZLumettaGroup::decodableClasses());
    // Only the count is checked, since the groups are not compared by name.
    QVERIFY(group && group->toList().size() == 1);
}

void TestPrefsOptions::iCloudOnWithAnObstacleAtAnArchivePath_data() {
    // Rows come from addPathObstacleRows, given both archive file names.
    addPathObstacleRows({"presets.archive", "groups.archive"});
}

// Something that appeared at an archive path after the stores were loaded: nothing waits for a
// writer or reads without end, and the copy archives nothing.
void TestPrefsOptions::iCloudOnWithAnObstacleAtAnArchivePath() {
    // Both stores are loaded first: a load would move the obstacle aside.
    const QString folder = QFileInfo(PrefsOptions::presetArchivePath()).absolutePath();
    // Both archives share one folder, so an obstacle row placed in it can stand at either path.
    QCOMPARE(QFileInfo(PrefsOptions::groupArchivePath()).absolutePath(), folder);
    // The obstacle for the current row is placed in that folder and must be in place before the
    // click. When permissionsBind() is false, as the skip message says of root's capabilities, a
    // permission-based row cannot be tested and is skipped.
    const PathObstacleRow row(folder, LumettaArchiveFile::largestFile);
    QVERIFY(row.placed());
    if (!row.permissionsBind())
        QSKIP("root's capabilities cannot be dropped here");

    prefsControl<QCheckBox>(*m_pvc, "iCloudButton")->click();

    // Reaching these checks at all shows the click returned; whatever the obstacle, each copy must
    // be an archive of nothing.
    QVERIFY(archivesNothing(stored(CloudCopies::presetsKey)));
    QVERIFY(archivesNothing(stored(CloudCopies::groupsKey)));
}

void TestPrefsOptions::iCloudOffLeavesTheCopies() {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, LumettaiCloud);
    // Earlier copies are stored as plain bytes, so leaving them untouched can be compared byte for
    // byte.
    defaults.setObject(QByteArray("earlier presets"), CloudCopies::presetsKey);
    defaults.setObject(QByteArray("earlier groups"), CloudCopies::groupsKey);
    // A new controller is loaded after the option is set so its box starts ticked; m_pvc read the
    // defaults before.
    const auto pvc = loadedPrefs();
    QTest::ignoreMessage(QtInfoMsg, "Turn iCloud Off");

    prefsControl<QCheckBox>(*pvc, "iCloudButton")->click();

    QVERIFY(!prefsControl<QCheckBox>(*pvc, "iCloudButton")->isChecked());
    QCOMPARE(stored(LumettaiCloud), QVariant(false));
    QCOMPARE(stored(CloudCopies::presetsKey), QVariant(QByteArray("earlier presets")));
    QCOMPARE(stored(CloudCopies::groupsKey), QVariant(QByteArray("earlier groups")));
    // Turning the option off starts no mirror.
    QCOMPARE(CloudMirror::startCount(), 0);
}

void TestPrefsOptions::versionLabel() {
    // Set before loading, because the label is filled when the view loads; the expected text puts
    // the application's name before the version.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1 (beta)"));
    QCOMPARE(prefsControl<QLabel>(*loadedPrefs(), "versionLabel")->text(), QStringLiteral("Lampwise 2.5.1 (beta)"));
}

void TestPrefsOptions::linksInTheLinkColor_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("links");
    // Expected link counts per label, two in the credits and one in the source label; these three
    // are the links linksOpenTheirPages and linksLeadToTheProjectPage also expect.
    QTest::newRow("credits") << "creditsLabel" << 2;
    QTest::newRow("source") << "sourceLinkLabel" << 1;
}

void TestPrefsOptions::linksInTheLinkColor() {
    QFETCH(QString, label);
    QFETCH(int, links);
    const QString text = m_pvc->view()->findChild<QLabel*>(label)->text();
    // Counts only anchors with that exact inline color style, so a link without it leaves found
    // short and the count check fails.
    static const QRegularExpression link(QStringLiteral("<a href=\"[^\"]+\" style=\"color: ([^;]+);\">[^<]+</a>"));
    int found = 0;
    // found rises only after each compared match, so at the end it equals the number of styled
    // links.
    for (auto match = link.globalMatch(text); match.hasNext(); ++found)
        QCOMPARE(match.next().captured(1), QStringLiteral("#608be6"));
    QCOMPARE(found, links);
    // The shared color name must equal the one in the labels.
    QCOMPARE(hyperlinkColorName(), QStringLiteral("#608be6"));
}

// Tab moves to the next link of a label and Return opens it, as a click would.
void TestPrefsOptions::linksOpenTheirPages() {
    OpenedLinks opened;
    // Routes file URLs to opened instead of the desktop; with fresh settings the labels lead to a
    // README as a local file.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    // Keyboard focus and key clicks need a shown, exposed window.
    m_pvc->view()->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pvc->view()->window()));
    QList<QUrl> shown;
    for (QLabel* label :
         {prefsControl<QLabel>(*m_pvc, "creditsLabel"), prefsControl<QLabel>(*m_pvc, "sourceLinkLabel")}) {
        // Focus starts on the label; each Tab moves to its next link and Return opens it, so the
        // shown and opened lists line up one to one.
        label->setFocus();
        for (const QUrl& page : linkedPages(label)) {
            shown << page;
            QTest::keyClick(label, Qt::Key_Tab);
            QTest::keyClick(label, Qt::Key_Return);
        }
    }
    // Removed before the checks, so a failing comparison cannot leave the handler installed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(opened.urls, shown);
}

void TestPrefsOptions::linksLeadToTheProjectPage_data() {
    QTest::addColumn<QVariant>("website");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("page"); // "installed", "sources" or the web address
    // Expected rules: only an http or https address with a host is used, with surrounding blanks
    // trimmed. An empty string, another scheme, no host, a non-URL or a number falls back to the
    // README, either installed or beside the sources according to the installed column.
    QTest::newRow("installed README") << QVariant() << true << "installed";
    QTest::newRow("not installed: README beside the sources") << QVariant() << false << "sources";
    QTest::newRow("web address") << QVariant("https://example.org/lumetta") << true << "https://example.org/lumetta";
    QTest::newRow("plain http, blanks around")
        << QVariant(" http://127.0.0.1:8080/about ") << false << "http://127.0.0.1:8080/about";
    QTest::newRow("empty address") << QVariant("") << true << "installed";
    QTest::newRow("another scheme") << QVariant("javascript:alert(1)") << true << "installed";
    QTest::newRow("no host") << QVariant("https:///path") << true << "installed";
    QTest::newRow("not a URL") << QVariant("Lumetta's page") << false << "sources";
    QTest::newRow("a number") << QVariant(42) << true << "installed";
}

void TestPrefsOptions::linksLeadToTheProjectPage() {
    QFETCH(QVariant, website);
    QFETCH(bool, installed);
    QFETCH(QString, page);
    // Both folders exist in every row; installed chooses which one XDG_DATA_DIRS names, so the
    // installed README can be found only in rows marked installed.
    const InstalledCopyWithReadme copy;
    const QTemporaryDir noCopy;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(installed ? copy.dataFolder() : noCopy.path()));
    UserDefaults::standardUserDefaults().setObject(website, LumettaWebsiteURL);

    QUrl expected(page);
    if (page == "installed")
        expected = QUrl::fromLocalFile(copy.readme());
    else if (page == "sources")
        expected = QUrl::fromLocalFile(LUMETTA_SOURCE_DIR "/README.md");
    // Checked first directly, then through both labels of a freshly loaded view, since the labels
    // are built at load.
    QCOMPARE(aboutPage(), expected);
    const auto pvc = loadedPrefs();
    const QList<QUrl> pages = linkedPages(prefsControl<QLabel>(*pvc, "creditsLabel")) +
                              linkedPages(prefsControl<QLabel>(*pvc, "sourceLinkLabel"));
    // All three links must lead to the same page.
    QCOMPARE(pages, QList<QUrl>(3, expected));
}

QTEST_MAIN(TestPrefsOptions)
#include "tst_prefs_options.moc"
