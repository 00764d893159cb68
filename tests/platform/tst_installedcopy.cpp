/*
 * Installs the built program with the CMake command into a temporary prefix whose folder name
 * holds a blank. It then checks the installed files, and how InstalledCopy and LoginItems find
 * that copy through the XDG data folders while this test itself runs from the build folder.
 * initTestCase does the one install and also builds a leftover data folder that holds only the
 * launcher entry. init and cleanup give each test its own IsolatedSettings and an XDG_DATA_DIRS
 * that names only an empty folder, so a copy installed elsewhere on the machine is not found.
 * Tests that need the copy point XDG_DATA_HOME or XDG_DATA_DIRS at the prefix's share folder.
 */
#include "platform/InstalledCopy.h"
#include "platform/LoginItems.h"
#include "support/IsolatedSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The program installed for real with `cmake --install` into a prefix whose path holds a blank,
// and found again from this test program, which runs from the build folder as a developer's copy
// of Lumetta would.
class TestInstalledCopy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installPutsTheFilesInPlace_data();
    void installPutsTheFilesInPlace();
    void bridgeSimulatorIsNotInstalled();
    void launcherEntryStartsTheInstalledProgram();
    void installedCopyFoundInTheDataFolders_data();
    void installedCopyFoundInTheDataFolders();
    void loginItemStartsTheInstalledCopy();
    void documentsOfTheInstalledCopy();

private:
    // The blank in "my apps" is what forces the quoted Exec value checked in
    // launcherEntryStartsTheInstalledProgram.
    QString prefix() const { return m_dir.filePath(QStringLiteral("my apps")); }
    QString installedProgram() const { return prefix() + QStringLiteral("/bin/lumetta"); }
    static QString readFile(const QString& path);

    // Holds the install prefix and the leftover data folder; QTemporaryDir removes both when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    // init names this as the only system data folder, and the data rows use it as a folder that
    // holds no copy.
    QTemporaryDir m_emptyDataFolder;
    // A share folder with the launcher entry copied into applications but no program beside it.
    QString m_entryOnlyData;
    std::unique_ptr<IsolatedSettings> m_home;
};

QString TestInstalledCopy::readFile(const QString& path) {
    QFile file(path);
    // An unreadable file gives a null string, so the contains checks that follow fail rather than
    // pass by accident.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestInstalledCopy::initTestCase() {
    QVERIFY(m_dir.isValid() && m_emptyDataFolder.isValid());
    // The default component only, so that the build folder's own install_manifest.txt (what a
    // developer's uninstall reads) stays as it was.
    QProcess install;
    // Merging the channels lets the failure message below carry CMake's error output together with
    // its normal output.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(LUMETTA_CMAKE_COMMAND),
                  {"--install", LUMETTA_BINARY_DIR, "--prefix", prefix(), "--component", "Unspecified"});
    // Waits up to 120000 ms, two minutes, for the install to finish.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());

    // A launcher entry left behind by a copy whose program is gone.
    m_entryOnlyData = m_dir.filePath(QStringLiteral("leftover/share"));
    // mkpath also creates the leftover and share folders above applications.
    QVERIFY(QDir().mkpath(m_entryOnlyData + "/applications"));
    QVERIFY(QFile::copy(prefix() + "/share/applications/lumetta.desktop",
                        m_entryOnlyData + "/applications/lumetta.desktop"));
}

void TestInstalledCopy::init() {
    m_home = std::make_unique<IsolatedSettings>();
    // Set for each test so that data folders on the machine never supply an installed copy; rows
    // that need a list override it.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_emptyDataFolder.path()));
}

void TestInstalledCopy::cleanup() {
    qunsetenv("XDG_DATA_DIRS");
    m_home.reset();
}

void TestInstalledCopy::installPutsTheFilesInPlace_data() {
    QTest::addColumn<QString>("path");
    for (const char* path :
         {"bin/lumetta", "share/applications/lumetta.desktop", "share/metainfo/org.lumetta.lumetta.metainfo.xml",
          "share/doc/lumetta/README.md", "share/doc/lumetta/docs/menu.png",
          "share/icons/hicolor/16x16/apps/lumetta.png", "share/icons/hicolor/48x48/apps/lumetta.png",
          "share/icons/hicolor/256x256/apps/lumetta.png", "share/icons/hicolor/22x22/status/lumetta-tray.png",
          "share/icons/hicolor/22x22/status/lumetta-tray-white.png"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestInstalledCopy::installPutsTheFilesInPlace() {
    QFETCH(QString, path);
    const QFileInfo file(prefix() + u'/' + path);
    // A regular, non-empty file is required, so a directory or an empty file at the path fails the
    // row.
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
}

void TestInstalledCopy::bridgeSimulatorIsNotInstalled() {
    // Exactly one file in bin: any other program the build makes must stay out of the install.
    QCOMPARE(QDir(prefix() + "/bin").entryList(QDir::Files), QStringList{"lumetta"});
    QVERIFY(QFileInfo(installedProgram()).isExecutable());
}

void TestInstalledCopy::launcherEntryStartsTheInstalledProgram() {
    const QString entry = readFile(prefix() + "/share/applications/lumetta.desktop");
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    // The blank in the prefix makes the path one quoted argument.
    QVERIFY2(entry.contains("\nExec=\"" + installedProgram() + "\"\n"), qPrintable(entry));
    // execValue must produce the same quoted form that the installed entry holds, so login items
    // and the launcher start the program alike.
    QCOMPARE(LoginItems::execValue(installedProgram()), "\"" + installedProgram() + "\"");
    QVERIFY(entry.contains("\nIcon=lumetta\n"));
    QVERIFY(entry.contains("\nCategories=Utility;\n"));
}

void TestInstalledCopy::installedCopyFoundInTheDataFolders_data() {
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<bool>("found");
    const QString installed = prefix() + "/share";
    const QString none = m_emptyDataFolder.path();
    QTest::newRow("per user") << installed << none << true;
    // XDG_DATA_DIRS is a colon-separated list; the copy must still be found when it is the second
    // entry.
    QTest::newRow("for everyone, second folder") << none << none + u':' + installed << true;
    // A trailing slash on the data folder must not stop the lookup.
    QTest::newRow("folder given with a slash") << installed + u'/' << none << true;
    QTest::newRow("not installed") << none << none << false;
    // The launcher entry alone is not enough: without the program beside it the copy does not
    // count.
    QTest::newRow("launcher entry without its program") << m_entryOnlyData << none << false;
    // The prefix itself is not a data folder; only its share folder leads to the copy.
    QTest::newRow("program's folder is no data folder") << prefix() << none << false;
}

void TestInstalledCopy::installedCopyFoundInTheDataFolders() {
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(bool, found);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs));
    // When no copy is found, the lookup is expected to fall back to this running test program's
    // own path.
    QCOMPARE(InstalledCopy::program(), found ? installedProgram() : QCoreApplication::applicationFilePath());
}

// Ticked in a copy run from the build folder, the box makes the session start the installed one.
void TestInstalledCopy::loginItemStartsTheInstalledCopy() {
    // Pointing the data home at the installed share folder makes this build-folder run find the
    // installed copy.
    qputenv("XDG_DATA_HOME", QFile::encodeName(prefix() + "/share"));
    LoginItems items;
    QVERIFY(items.addApplication());
    const QString entry = readFile(items.entryPath());
    // The autostart entry must start the installed program, quoted, and not this test binary.
    QVERIFY2(entry.contains("\nExec=" + LoginItems::execValue(installedProgram()) + "\n"), qPrintable(entry));
    QVERIFY(items.containsApplication());
}

void TestInstalledCopy::documentsOfTheInstalledCopy() {
    // Runs with init's empty data folders only, so no installed document can be found yet.
    QCOMPARE(InstalledCopy::document("README.md"), QString());
    qputenv("XDG_DATA_HOME", QFile::encodeName(prefix() + "/share"));
    QCOMPARE(InstalledCopy::document("README.md"), prefix() + "/share/doc/lumetta/README.md");
    // A name that the installed copy lacks gives an empty string, not a path to a file that
    // doesn't exist.
    QCOMPARE(InstalledCopy::document("no-such-document.md"), QString());
}

QTEST_MAIN(TestInstalledCopy)
#include "tst_installedcopy.moc"
