// Launch of the tray application: the copy into the second domain, the first-run test with its
// new username, the preferences and the discovery that follows.
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZJSONConnection.h"
#include "model/LumettaArchiveFile.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/BinaryPlist.h"
#include "platform/Menu.h"
#include "platform/PrivateFile.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "support/DescriptorsUsedUp.h"
#include "support/FilePermissionsBind.h"
#include "support/IsolatedSettings.h"
#include "support/LoopbackDiscovery.h"
#include "support/PathObstacles.h"
#include "support/PrefsControls.h"
#include "support/ToldNotices.h"
#include "support/WaitOnClock.h"
#include "windows/RZLumettaPrefsViewController.h"
#include "windows/UserNotices.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>
#include <unistd.h>

namespace {
// A 32-character uppercase hexadecimal username, so it matches the same pattern a freshly made
// first-run username must match; firstRunTest can then tell a new username from the stored one
// only by comparing with this value.
const QString storedUsername = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
// Stored as the bridge host; preferencesShowTheControllerMadeAtLaunch expects the host label to
// show exactly this text, and firstRunTest expects it copied unchanged into the second domain.
const QString storedHost = QStringLiteral("127.0.0.1:9");
} // namespace

// Each slot gets a new discovery service, isolated settings, emptied stores and a new delegate
// from init, and cleanup tears them down in reverse order, so no test sees another's files,
// requests or windows.
class TestLaunch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunTest_data();
    void firstRunTest();
    void firstRunDiscoversOnceTwoSecondsLater();
    void preferencesGoWithTheDelegateMidDiscovery();
    void preferencesShowTheControllerMadeAtLaunch();
    void unreadableSettingsFileKeptAside_data();
    void unreadableSettingsFileKeptAside();
    void settingsFromElsewhereAreKept();
    void obstaclesAtEveryPathAreMovedAside();
    void damagedFileIsToldOnce_data();
    void damagedFileIsToldOnce();
    void fileThatFailedForNowIsToldAndKept_data();
    void fileThatFailedForNowIsToldAndKept();
    void folderThatIsAFileIsTold_data();
    void folderThatIsAFileIsTold();
    void storeThatCannotBeSavedIsToldAtLaunch();

private:
    QString dataFolder() const { return QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Lumetta"); }
    QString settingsFolder() const { return m_settings->configPath() + QStringLiteral("/Lumetta"); }
    // Where a file of that name is kept, and what it keeps in words.
    QString keptPath(const QString& fileName) const;
    static QString keptWhat(const QString& fileName);
    // Once the preferences of a first run search: the launch has done all it does by itself.
    void waitForTheFirstRunsSearch();

    std::unique_ptr<LoopbackDiscovery> m_discovery;
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestLaunch::initTestCase() {
    // Runs the shared clock ten times fast for the whole run: a wait of 32 clock seconds takes
    // about 3.2 seconds of real time, and every QTRY wait on a launch timer shrinks the same way.
    Clock::setSpeedFactor(10);
}

// Each test has a discovery service of its own, so that no request of an earlier test's run is
// counted by a later one.
void TestLaunch::init() {
    m_discovery = std::make_unique<LoopbackDiscovery>();
    m_settings = std::make_unique<IsolatedSettings>();
    RZLumettaPresetStore::resetForTests();
    RZLumettaGroupStore::resetForTests();
    // The delegate is made last, after both stores are reset, so at launch it starts from empty
    // preset and group stores rather than ones left by an earlier test.
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
}

void TestLaunch::cleanup() {
    // Only a controller whose view was loaded is asked to cancel; the checks also keep pvc() from
    // being used when the delegate or its controller is absent.
    if (m_delegate && m_delegate->pvc() && m_delegate->pvc()->isViewLoaded())
        m_delegate->pvc()->cancelDiscovery();
    m_delegate.reset();
    // Waits until every JSON connection is closed before the isolated settings and the discovery
    // service are dropped, so no request of this test is still open when the next one begins.
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    m_settings.reset();
    m_discovery.reset();
}

QString TestLaunch::keptPath(const QString& fileName) const {
    // Archive files sit in the data folder, everything else in the isolated settings folder:
    // "presets.archive" gives dataFolder() + "/presets.archive", and "Lumetta.plist" gives
    // settingsFolder() + "/Lumetta.plist".
    return (fileName.endsWith(QStringLiteral(".archive")) ? dataFolder() : settingsFolder()) + u'/' + fileName;
}

QString TestLaunch::keptWhat(const QString& fileName) {
    // Any plist is named "settings" in notices; other names give the text before the first dot, so
    // "groups.archive" gives "groups" and the notice reads "The groups could not be read".
    if (fileName.endsWith(QStringLiteral(".plist")))
        return QStringLiteral("settings");
    return fileName.section(u'.', 0, 0);
}

void TestLaunch::waitForTheFirstRunsSearch() {
    // The visible discovery sheet is the point the tests treat as the end of the launch's own
    // work, so a notice count checked after it can no longer grow from the launch.
    QTRY_VERIFY(prefsControl<QDialog>(*m_delegate->pvc(), "discoverySheet")->isVisible());
}

// A first run is expected whenever the username or the host is an unset QVariant; an empty
// username string beside a host counts as stored, so that row expects none.
void TestLaunch::firstRunTest_data() {
    QTest::addColumn<QVariant>("username");
    QTest::addColumn<QVariant>("host");
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("nothing stored") << QVariant() << QVariant() << true;
    QTest::newRow("both stored") << QVariant(storedUsername) << QVariant(storedHost) << false;
    QTest::newRow("only the host missing") << QVariant(storedUsername) << QVariant() << true;
    QTest::newRow("only the username missing") << QVariant() << QVariant(storedHost) << true;
    QTest::newRow("empty username with a host") << QVariant(QString("")) << QVariant(storedHost) << false;
}

void TestLaunch::firstRunTest() {
    QFETCH(QVariant, username);
    QFETCH(QVariant, host);
    QFETCH(bool, firstRun);
    auto& defaults = UserDefaults::standardUserDefaults();
    // A null QVariant here stands for a key with nothing stored, which is how the first and third
    // rows leave a value missing.
    defaults.setObject(username, LumettaAPIUsernamePrefKey);
    defaults.setObject(host, LumettaHostPrefKey);

    m_delegate->applicationDidFinishLaunching();

    // The second domain gets the values as they were before a first run replaced the username.
    auto& suite = UserDefaults::suiteNamed(LumettaMirrorSuiteName);
    // The second domain is compared with the values as given, not with what launch leaves in the
    // standard domain, so a first run must copy before it replaces the username.
    QCOMPARE(suite.objectForKey(LumettaHostPrefKey), host);
    QCOMPARE(suite.objectForKey(LumettaAPIUsernamePrefKey), username);

    const QString now = defaults.stringForKey(LumettaAPIUsernamePrefKey);
    QCOMPARE(defaults.objectForKey(LumettaHostPrefKey), host);
    // The preferences view is loaded at launch only on a first run; on other runs it stays
    // unloaded until preferences() is called.
    QCOMPARE(m_delegate->pvc()->isViewLoaded(), firstRun);
    if (!firstRun) {
        QCOMPARE(QVariant(now), username);
        return;
    }
    // A new username must be 32 uppercase hexadecimal digits; on failure QVERIFY2 prints the value
    // that was made.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(now).hasMatch(), qPrintable(now));
    QVERIFY(now != storedUsername);
    QVERIFY(m_delegate->pvc()->view()->window()->isVisible());
    QTRY_VERIFY(prefsControl<QDialog>(*m_delegate->pvc(), "discoverySheet")->isVisible());
    // Reading the settings back from disk and finding the same username shows the new one was
    // written out, not only held in memory.
    m_settings->reload();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaAPIUsernamePrefKey), now);
}

void TestLaunch::firstRunDiscoversOnceTwoSecondsLater() {
    m_delegate->applicationDidFinishLaunching();
    auto pvc = m_delegate->pvc();
    // Right after launch the sheet is still hidden; the search begins later on the delegate's own
    // timer.
    QVERIFY(!prefsControl<QDialog>(*pvc, "discoverySheet")->isVisible());

    QTRY_VERIFY(prefsControl<QDialog>(*pvc, "discoverySheet")->isVisible());
    QCOMPARE(prefsControl<QLabel>(*pvc, "discoveryStatusLabel")->text(), QStringLiteral("Searching for Hue..."));
    // Exactly one web discovery request is made for the search that the launch began.
    QTRY_COMPARE(m_discovery->webRequestCount(), 1);

    // Opening the window again starts nothing.
    m_delegate->preferences();
    // Reopening the preferences during the search and then waiting three clock seconds must leave
    // the request count at one.
    QVERIFY(waitOnClock(3.0));
    QCOMPARE(m_discovery->webRequestCount(), 1);
}

// Nothing the preferences started keeps them, or their window, once their owner is gone.
void TestLaunch::preferencesGoWithTheDelegateMidDiscovery() {
    // The loopback service answers discovery with one bridge, so the search finds it and moves on
    // to registration, which keeps the run alive while the delegate is destroyed.
    m_discovery->announce(QStringLiteral("127.0.0.1:9"));
    m_delegate->applicationDidFinishLaunching();
    QTRY_VERIFY(prefsControl<QDialog>(*m_delegate->pvc(), "discoverySheet")->isVisible());
    // A weak_ptr and a QPointer hold nothing alive themselves, so after the reset they show
    // whether the controller and its window were really destroyed.
    const std::weak_ptr<RZLumettaPrefsViewController> pvc = m_delegate->pvc();
    const QPointer<QWidget> window = m_delegate->pvc()->view()->window();
    // Found, refused, and retrying once a second.
    QTRY_VERIFY(m_delegate->pvc()->discoveryLog()->contains(QStringLiteral("Attempting to authenticate")));

    // Destroying the delegate must take the controller and its window with it at once, even
    // mid-discovery.
    m_delegate.reset();
    QVERIFY(pvc.expired());
    QVERIFY(!window);
    QVERIFY(waitOnClock(32)); // the discovery run and its registration retries end without them
}

void TestLaunch::preferencesShowTheControllerMadeAtLaunch() {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(storedUsername, LumettaAPIUsernamePrefKey);
    defaults.setObject(storedHost, LumettaHostPrefKey);
    m_delegate->applicationDidFinishLaunching();
    const auto pvc = m_delegate->pvc();
    // With both values stored there is no first run, so the view is not loaded until preferences()
    // asks for it.
    QVERIFY(!pvc->isViewLoaded());

    m_delegate->preferences();
    QWidget* window = pvc->view()->window();
    QVERIFY(window->isVisible());
    QCOMPARE(prefsControl<QLabel>(*pvc, "hueBridgeHostLabel")->text(), storedHost);

    // Hiding the window and asking again must show the same controller and the same window, not
    // build new ones.
    window->hide();
    m_delegate->preferences();
    QCOMPARE(m_delegate->pvc(), pvc);
    QCOMPARE(pvc->view()->window(), window);
    QVERIFY(window->isVisible());
}

void TestLaunch::unreadableSettingsFileKeptAside_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("damaged");
    // An empty reason only requires the file name in the log message; otherwise the reason text
    // must appear inside the parentheses.
    QTest::addColumn<QString>("reason");
    const QByteArray truncated = "<?xml version=\"1.0\"?><plist><dict><key>Lumetta";
    const auto xml = [](const QByteArray& value) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>LumettaHostPrefKey</key>" + value +
               "</dict></plist>";
    };
    // Writes a one-entry dictionary as a binary plist, so a row can place a bad key or value where
    // the text form cannot carry it.
    const auto binary = [](const QString& key, PlistValue value) {
        PlistValue root;
        root.insert(key, std::move(value));
        return BinaryPlist::write(root);
    };
    QTest::newRow("standard settings") << "Lumetta.plist" << truncated << "";
    QTest::newRow("second domain") << "lumetta2.plist" << truncated << "";
    // The explicit length of 26 (8 + 8 + 1 + 9 characters) keeps the NUL inside the string;
    // without it the byte array would end at the NUL.
    QTest::newRow("NUL in an XML string")
        << "Lumetta.plist" << xml(QByteArray("<string>10.0.0.2\0</string>", 26)) << "";
    // QStringLiteral keeps the trailing NUL as part of the key, so the binary dictionary holds a
    // key with U+0000 in it.
    QTest::newRow("NUL in a binary key") << "Lumetta.plist"
                                         << binary(QStringLiteral("LumettaHostPrefKey\0"), QStringLiteral("10.0.0.2"))
                                         << "U+0000";
    // 60000 nested arrays, far past the 512 levels the expected reason names.
    QTest::newRow("nested 60000 deep") << "Lumetta.plist"
                                       << xml(QByteArray("<array>").repeated(60000) +
                                              QByteArray("</array>").repeated(60000))
                                       << "nested more than 512 deep";
    QTest::newRow("binary date of 1e300 seconds")
        << "Lumetta.plist" << binary(LumettaHostPrefKey, PlistValue::Date{1e300}) << "date";
}

// The program goes on as at a first run; the file that it could not read stays beside the new one.
void TestLaunch::unreadableSettingsFileKeptAside() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, damaged);
    QFETCH(QString, reason);
    QDir folder(m_settings->configPath() + QStringLiteral("/Lumetta"));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QFile file(folder.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    // The info message must name the file, give the reason in parentheses and say where it was
    // kept; the test fails if it never comes, and it is kept out of the output.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("/%1 cannot be read \\(.*%2.*\\); kept it as")
                                                           .arg(QRegularExpression::escape(fileName),
                                                                QRegularExpression::escape(reason))));
    // The reload comes after ignoreMessage, because reading the damaged file is what logs the
    // message.
    m_settings->reload();

    m_delegate->applicationDidFinishLaunching();

    QVERIFY(m_delegate->statusBarMenu());
    QVERIFY(m_delegate->pvc()->view()->window()->isVisible());
    QTRY_VERIFY(prefsControl<QDialog>(*m_delegate->pvc(), "discoverySheet")->isVisible());
    bool kept = false;
    // Looks for any other file holding exactly the damaged bytes; the name the kept copy gets is
    // not checked here.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files)) {
        QFile candidate(entry.filePath());
        kept = kept ||
               (entry.fileName() != fileName && candidate.open(QIODevice::ReadOnly) && candidate.readAll() == damaged);
    }
    QVERIFY2(kept, qPrintable(folder.entryList(QDir::Files).join(", ")));
}

// A binary settings file from another program, with a date past what 32-bit seconds hold: read as
// it is, so no first run, and written back with every value unchanged.
void TestLaunch::settingsFromElsewhereAreKept() {
    PlistValue root;
    root.insert(LumettaHostPrefKey, storedHost);
    root.insert(LumettaAPIUsernamePrefKey, storedUsername);
    // Binary plist dates count seconds from 2001-01-01, so 3155673600 s, or 36524 days, is
    // 2101-01-01 00:00 UTC, the date both the rewritten file and the reloaded value must show.
    root.insert(QStringLiteral("LastSync"), PlistValue::Date{3155673600.0});
    const QString path = m_settings->configPath() + QStringLiteral("/Lumetta/Lumetta.plist");
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(BinaryPlist::write(root));
    file.close();
    m_settings->reload();

    m_delegate->applicationDidFinishLaunching();

    QVERIFY(!m_delegate->pvc()->isViewLoaded());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The rewritten file is searched for an XML date element, so the launch writes the settings
    // back in XML form with the date unchanged.
    QVERIFY2(written.contains("<date>2101-01-01T00:00:00Z</date>"), written.constData());
    m_settings->reload();
    const auto& defaults = UserDefaults::standardUserDefaults();
    QCOMPARE(defaults.stringForKey(LumettaAPIUsernamePrefKey), storedUsername);
    QCOMPARE(defaults.objectForKey(QStringLiteral("LastSync")).toDateTime(),
             QDateTime(QDate(2101, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

// Whatever stands at the four paths, the launch neither waits nor reads without end; each is moved
// aside whole, the launch's own saves land, and the user learns where each one is kept.
void TestLaunch::obstaclesAtEveryPathAreMovedAside() {
    // Four paths and three kinds of obstacle, each one something the launch could block on, read
    // without end or fail to open as a file.
    const QList<std::pair<QString, PathObstacle>> obstacles{
        {QStringLiteral("Lumetta.plist"), PathObstacle::NamedPipe},
        {QStringLiteral("lumetta2.plist"), PathObstacle::LinkToDevice},
        {QStringLiteral("presets.archive"), PathObstacle::NamedPipe},
        {QStringLiteral("groups.archive"), PathObstacle::Folder}};
    QList<QByteArray> originals;
    QStringList notices;
    for (const auto& [file, obstacle] : obstacles) {
        QVERIFY(placePathObstacle(obstacle, keptPath(file), 0));
        // The entry's identity is recorded, so the check after launch shows the same entry was
        // moved, not copied or replaced.
        originals << entryIdentity(keptPath(file));
        notices << QStringLiteral(
                       "Not Read: The %1 could not be read from %2; the file is kept beside it as %3.unreadable")
                       .arg(keptWhat(file), keptPath(file), file);
    }
    // Made before the settings are reloaded, so notices raised while the plists are read are
    // collected as well.
    const ToldNotices told;
    m_settings->reload();

    m_delegate->applicationDidFinishLaunching();

    QVERIFY(m_delegate->statusBarMenu());
    QVERIFY(m_delegate->pvc()->view()->window()->isVisible());
    // Each obstacle must now sit at its path plus ".unreadable" with the identity it had before
    // launch.
    for (qsizetype i = 0; i < obstacles.size(); ++i)
        QCOMPARE(entryIdentity(keptPath(obstacles.at(i).first) + QStringLiteral(".unreadable")), originals.at(i));
    // Both plist paths hold regular files again, which shows the launch's own saves of the two
    // settings domains landed.
    QVERIFY(QFileInfo(keptPath(QStringLiteral("Lumetta.plist"))).isFile());
    QVERIFY(QFileInfo(keptPath(QStringLiteral("lumetta2.plist"))).isFile());
    waitForTheFirstRunsSearch();
    // The notices are sorted on both sides because the test does not fix their order, only which
    // ones come.
    QStringList toldSorted = told.texts();
    toldSorted.sort();
    notices.sort();
    QCOMPARE(toldSorted, notices);
}

void TestLaunch::damagedFileIsToldOnce_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray truncatedXml = "<?xml version=\"1.0\"?><plist><dict><key>Lumetta";
    const QByteArray truncatedBinary("bplist00\xd1\x01\x02", 11);
    QTest::newRow("settings") << "Lumetta.plist" << truncatedXml;
    QTest::newRow("second settings domain") << "lumetta2.plist" << truncatedBinary;
    QTest::newRow("presets") << "presets.archive" << truncatedBinary;
    // Each of the four kept files gets one of the two damaged forms, so both the XML and the
    // binary readers are exercised.
    QTest::newRow("groups") << "groups.archive" << truncatedXml;
}

// A file that reads but does not decode is moved aside at once, and the user learns where it is kept,
// once, however often the launch writes in its place.
void TestLaunch::damagedFileIsToldOnce() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, damaged);
    const QString path = keptPath(fileName);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const ToldNotices told;
    m_settings->reload();

    m_delegate->applicationDidFinishLaunching();

    const QStringList notice{
        QStringLiteral("Not Read: The %1 could not be read from %2; the file is kept beside it as %3.unreadable")
            .arg(keptWhat(fileName), path, fileName)};
    // The notice is awaited, then checked again after the search has appeared, so a second notice
    // from later writes at the same path would fail the test.
    QTRY_COMPARE(told.texts(), notice);
    waitForTheFirstRunsSearch();
    QCOMPARE(told.texts(), notice);
    QFile aside(path + QStringLiteral(".unreadable"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    // The moved-aside copy holds the damaged bytes as they were written.
    QCOMPARE(aside.readAll(), damaged);
}

void TestLaunch::fileThatFailedForNowIsToldAndKept_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("settings") << "Lumetta.plist";
    QTest::newRow("presets") << "presets.archive";
    QTest::newRow("groups") << "groups.archive";
}

// A good file that could not be read for a reason of the process (no descriptor left) when it was
// loaded: it stays as it is through the launch, which writes nothing over it, and the user learns
// that nothing is kept there this session.
void TestLaunch::fileThatFailedForNowIsToldAndKept() {
    QFETCH(QString, fileName);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(storedUsername, LumettaAPIUsernamePrefKey);
    // A preset, a group and a username are saved so each kept file exists with good content before
    // it is read under pressure.
    RZLumettaPresetStore::sharedStore()->createPreset();
    QVERIFY(RZLumettaPresetStore::sharedStore()->save());
    RZLumettaGroupStore::sharedStore()->createGroup();
    QVERIFY(RZLumettaGroupStore::sharedStore()->save());
    // Resetting the stores makes the next sharedStore() call load its archive from disk again.
    RZLumettaPresetStore::resetForTests();
    RZLumettaGroupStore::resetForTests();
    const QString path = keptPath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    file.close();
    {
        // Descriptors are held only inside this block, so just the chosen file's load meets "Too
        // many open files" and the launch afterwards has descriptors again.
        const DescriptorsUsedUp usedUp;
        QVERIFY(usedUp.hold());
        if (fileName == u"Lumetta.plist")
            m_settings->reload();
        else if (fileName == u"presets.archive")
            RZLumettaPresetStore::sharedStore();
        else
            RZLumettaGroupStore::sharedStore();
    }
    // Made after the failed load, so the one notice counted is the one the launch gives.
    const ToldNotices told;

    m_delegate->applicationDidFinishLaunching();

    const QStringList notice{QStringLiteral("Not Saved: The %1 cannot be written to disk this session: %2 could not "
                                            "be read (Too many open files)")
                                 .arg(keptWhat(fileName), path)};
    QTRY_COMPARE(told.texts(), notice);
    waitForTheFirstRunsSearch();
    QCOMPARE(told.texts(), notice);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is unchanged and nothing is moved aside, since its content was never found damaged.
    QCOMPARE(file.readAll(), kept);
    QVERIFY(!PrivateFile::entryExists(path + QStringLiteral(".unreadable")));
}

void TestLaunch::folderThatIsAFileIsTold_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("settings folder") << "Lumetta.plist";
    QTest::newRow("data folder") << "presets.archive";
}

// A regular file where the settings or the data folder should be: each write fails, the log says
// why, and the user is told once which file could not be written, and why.
void TestLaunch::folderThatIsAFileIsTold() {
    QFETCH(QString, fileName);
    const QString path = keptPath(fileName);
    // The file's parent folder is replaced by a regular file; its own parent is made first so that
    // file can be written.
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("a file where the folder should be");
    blocker.close();
    // Each write logs the path and the folder that is not a folder; ignoreMessage keeps it out of
    // the output and fails the test if it is never logged.
    QTest::ignoreMessage(QtInfoMsg, QStringLiteral("Cannot write %1: %2 is not a folder").arg(path, folder).toUtf8());
    const ToldNotices told;
    m_settings->reload();

    m_delegate->applicationDidFinishLaunching();
    waitForTheFirstRunsSearch();
    // For the data folder, the test makes a preset and saves it, and that save must fail.
    if (fileName == u"presets.archive") {
        RZLumettaPresetStore::sharedStore()->createPreset();
        QVERIFY(!savePresets());
    }

    QTRY_COMPARE(told.texts(),
                 QStringList{QStringLiteral("Not Saved: The %1 could not be written to disk: %2 (%3 is not a "
                                            "folder)")
                                 .arg(keptWhat(fileName), path, folder)});
}

// A named pipe at the presets' path in a data folder that is not the user's to change: it cannot be
// moved aside, so nothing made this session would be kept, and the user learns it before making
// anything.
void TestLaunch::storeThatCannotBeSavedIsToldAtLaunch() {
    const QString path = dataFolder() + QStringLiteral("/presets.archive");
    // The named pipe stands at the presets' path; the third argument is the archive format's
    // largestFile constant.
    QVERIFY(placePathObstacle(PathObstacle::NamedPipe, path, LumettaArchiveFile::largestFile));
    const QByteArray original = entryIdentity(path);
    // Hands the data folder to another user and group; only root can do this, so any other process
    // skips the test.
    if (::chown(QFile::encodeName(dataFolder()).constData(), 65534, 65534) != 0)
        QSKIP("only root can give the data folder to another user");
    // Owner may read, write and enter; others may only read and enter, so the test process, no
    // longer owner, cannot move the pipe out of the folder.
    QVERIFY(QFile::setPermissions(dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
    // As the skip text says, root's capabilities must be dropped, or root could move the pipe
    // whatever the folder's mode.
    const FilePermissionsBind permissions;
    if (!permissions.hold())
        QSKIP("root's capabilities cannot be dropped here");
    const ToldNotices told;

    m_delegate->applicationDidFinishLaunching();

    const QStringList notice{"Not Saved: The presets cannot be written to disk while " + path + " is in the way"};
    QTRY_COMPARE(told.texts(), notice);
    QTRY_VERIFY(prefsControl<QDialog>(*m_delegate->pvc(), "discoverySheet")->isVisible());
    QCOMPARE(told.texts(), notice);
    // The pipe is still the same entry at its path, since the launch could not move it.
    QCOMPARE(entryIdentity(path), original);
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
