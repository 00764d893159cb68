/*
 * Exercises LoginItems against a real autostart folder inside a private configuration home.
 * addApplication writes a desktop entry that runs this program, containsApplication reads it back,
 * removeApplication deletes it, and changed fires when the file is altered from outside. init
 * makes a fresh IsolatedSettings before each test function and cleanup drops it afterwards, so no
 * test sees another test's entry. writeEntry lets tests plant entry files by hand, and the
 * data-driven rows fix how the Exec line is quoted and which entry contents count as present.
 */
#include "platform/InstalledCopy.h"
#include "platform/LoginItems.h"
#include "support/IsolatedSettings.h"
#include "support/PathObstacles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <memory>

// The autostart entry: written, found and removed for real, and changes from outside reported.
class TestLoginItems : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<IsolatedSettings>(); }
    void cleanup() { m_home.reset(); }

    void entryLivesInTheConfigFolder();
    void addedEntryStartsThisProgram();
    void removeTakesTheEntryAway();
    void programPathIsQuotedForTheExecLine_data();
    void programPathIsQuotedForTheExecLine();
    void entriesFoundOrNot_data();
    void entriesFoundOrNot();
    void entryThatCannotBeWrittenReportsFailure();
    void obstacleAtTheEntryPathIsNoEntry_data();
    void obstacleAtTheEntryPathIsNoEntry();
    void changesFromOutsideAreReported();
    void autostartFolderMadeLaterIsWatched();

private:
    static void writeEntry(const QString& path, const QByteArray& contents);
    std::unique_ptr<IsolatedSettings> m_home;
};

// Creates the parent folders first, since the autostart folder need not exist yet. A failed open
// records a test failure but returns only from this helper. The file closes when it goes out of
// scope, so its contents are on disk before the caller checks them.
void TestLoginItems::writeEntry(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void TestLoginItems::entryLivesInTheConfigFolder() {
    LoginItems items;
    // A new LoginItems finds nothing in a fresh configuration home.
    QCOMPARE(items.entryPath(), m_home->configPath() + "/autostart/lumetta.desktop");
    QVERIFY(!items.containsApplication());
}

void TestLoginItems::addedEntryStartsThisProgram() {
    LoginItems items;
    QVERIFY(items.addApplication());
    QVERIFY(items.containsApplication());
    QFile file(items.entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(file.readAll());
    QVERIFY(contents.startsWith("[Desktop Entry]\n"));
    QVERIFY(contents.contains("\nType=Application\n"));
    QVERIFY(contents.contains("\nName=Lumetta\n"));
    // The installed copy where there is one, else this test program, whose path needs no quoting.
    QVERIFY(contents.contains("\nExec=" + InstalledCopy::program() + "\n"));
    // Adding again replaces the entry rather than adding a second one.
    QVERIFY(items.addApplication());
    // Only one file is listed in the autostart folder, so adding a second time left no other file
    // beside the entry.
    QCOMPARE(QDir(QFileInfo(items.entryPath()).absolutePath()).entryList(QDir::Files), QStringList{"lumetta.desktop"});
}

void TestLoginItems::removeTakesTheEntryAway() {
    LoginItems items;
    QVERIFY(items.removeApplication()); // nothing there: nothing to do
    QVERIFY(items.addApplication());
    QVERIFY(items.removeApplication());
    // The file itself is gone, not just switched off inside.
    QVERIFY(!QFile::exists(items.entryPath()));
    QVERIFY(!items.containsApplication());
}

void TestLoginItems::programPathIsQuotedForTheExecLine_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    // A path with no special characters is written bare, without quotes; the single blank in the
    // next row is enough to make it quoted.
    QTest::newRow("plain") << "/usr/bin/lumetta"
                           << "/usr/bin/lumetta";
    QTest::newRow("blank") << "/home/a b/lumetta"
                           << R"("/home/a b/lumetta")";
    QTest::newRow("shell characters") << "/opt/x;rm$HOME`id`"
                                      << R"("/opt/x;rm\\$HOME\\`id\\`")";
    QTest::newRow("quote and backslash") << R"(/opt/"q"\b)"
                                         << R"("/opt/\\"q\\"\\\\b")";
    // A percent sign is doubled so that %f is not read as a field code.
    QTest::newRow("field code") << "/opt/100%f/lumetta"
                                << R"("/opt/100%%f/lumetta")";
    // The program path holds a real newline, while the expected value holds the two characters
    // backslash and n, so the entry stays on one line.
    QTest::newRow("newline") << "/opt/a\nb"
                             << R"("/opt/a\nb")";
    // Letters beyond ASCII are kept as they are, yet they still make the path quoted.
    QTest::newRow("letters beyond ASCII") << "/home/jörg/lumetta"
                                          << R"("/home/jörg/lumetta")";
}

void TestLoginItems::programPathIsQuotedForTheExecLine() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(LoginItems::execValue(program), exec);
}

void TestLoginItems::entriesFoundOrNot_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/lumetta\n") << true;
    // Comments, other groups (one with an empty Exec) and blanks around the = sign do not stop the
    // entry from being found.
    QTest::newRow("comments and other groups")
        << QByteArray("# mine\n[Desktop Action x]\nExec=\n\n[Desktop Entry]\nExec = /opt/lumetta\n") << true;
    // Hidden=true, and the GNOME switch set to false in the next row, each mark an entry that
    // exists but is turned off, so it does not count.
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=/usr/bin/lumetta\nHidden=true\n") << false;
    QTest::newRow("switched off in GNOME")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/lumetta\nX-GNOME-Autostart-enabled=false\n") << false;
    QTest::newRow("no command") << QByteArray("[Desktop Entry]\nType=Application\n") << false;
    QTest::newRow("command in another group") << QByteArray("[Other]\nExec=/usr/bin/lumetta\n") << false;
    // Only the plain Exec key counts; a localised variant alone gives no command.
    QTest::newRow("only a localised command") << QByteArray("[Desktop Entry]\nExec[de]=/usr/bin/lumetta\n") << false;
    // The explicit length of 10 keeps the zero byte and everything after it; without the length
    // the array would end at the first byte.
    QTest::newRow("not text") << QByteArray("\x00\xff\x13garbage", 10) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestLoginItems::entriesFoundOrNot() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, found);
    LoginItems items;
    // The entry is planted by hand, not by addApplication, so only the reading side is tested.
    writeEntry(items.entryPath(), contents);
    QCOMPARE(items.containsApplication(), found);
}

void TestLoginItems::entryThatCannotBeWrittenReportsFailure() {
    LoginItems items;
    // A folder where the entry should be: neither written over nor taken for an entry.
    QVERIFY(QDir().mkpath(items.entryPath()));
    // The failure is reported as an info message. ignoreMessage silences it, and it also fails the
    // test if the message never comes.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Cannot write .*/autostart/lumetta.desktop: "));
    QVERIFY(!items.addApplication());
    QVERIFY(!items.containsApplication());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Cannot remove the autostart entry "));
    QVERIFY(!items.removeApplication());
    // Neither the failed add nor the failed remove touches the folder.
    QVERIFY(QFileInfo(items.entryPath()).isDir());
}

void TestLoginItems::obstacleAtTheEntryPathIsNoEntry_data() {
    addPathObstacleRows({"lumetta.desktop"});
}

// Whatever stands there, the look neither waits (a named pipe) nor reads without end (/dev/zero).
void TestLoginItems::obstacleAtTheEntryPathIsNoEntry() {
    QFETCH(PathObstacle, obstacle);
    LoginItems items;
    QVERIFY(placePathObstacle(obstacle, items.entryPath(), 0));
    QVERIFY(!items.containsApplication());
}

void TestLoginItems::changesFromOutsideAreReported() {
    // The autostart folder exists before LoginItems is made, so this test watches a folder that is
    // already there; the next test starts without one.
    QDir().mkpath(m_home->configPath() + "/autostart");
    LoginItems items;
    QSignalSpy changed(&items, &LoginItems::changed);

    writeEntry(items.entryPath(), "[Desktop Entry]\nExec=/usr/bin/lumetta\n");
    // Each outside change (a new entry, a hidden one, then a removal) must emit changed within
    // five seconds and leave containsApplication matching the file.
    QVERIFY(changed.wait(5000));
    QVERIFY(items.containsApplication());

    changed.clear();
    writeEntry(items.entryPath(), "[Desktop Entry]\nExec=/usr/bin/lumetta\nHidden=true\n");
    QVERIFY(changed.wait(5000));
    QVERIFY(!items.containsApplication());

    changed.clear();
    QVERIFY(QFile::remove(items.entryPath()));
    QVERIFY(changed.wait(5000));
    QVERIFY(!items.containsApplication());
}

void TestLoginItems::autostartFolderMadeLaterIsWatched() {
    LoginItems items;
    QSignalSpy changed(&items, &LoginItems::changed);
    // Neither the configuration folder nor the autostart folder exists yet.
    QVERIFY(!QFileInfo::exists(m_home->configPath()));
    // writeEntry creates both folders here, so LoginItems has to notice the new folders and then
    // the file inside them.
    writeEntry(items.entryPath(), "[Desktop Entry]\nExec=/usr/bin/lumetta\n");
    // The check is retried for up to five seconds, so a late signal or several signals both pass;
    // only the end state matters.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0 && items.containsApplication(), 5000);

    // Another writer's atomic replacement is seen too.
    changed.clear();
    writeEntry(items.entryPath() + ".new", "[Desktop Entry]\nHidden=true\nExec=/usr/bin/lumetta\n");
    // rename moves the new file under the watched name in one step; a watch tied only to the old
    // file would not see the change. rename returns 0 on success.
    QCOMPARE(std::rename(QFile::encodeName(items.entryPath() + ".new").constData(),
                         QFile::encodeName(items.entryPath()).constData()),
             0);
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0 && !items.containsApplication(), 5000);
}

QTEST_MAIN(TestLoginItems)
#include "tst_loginitems.moc"
