/*
 * Checks a persistent key-value store kept as property-list files under an isolated config home:
 * values are set, the store is reloaded with resetForTests, and what comes back is compared with
 * what went in. Typed getters are checked for how they turn stored values into text or a Boolean.
 * Files made elsewhere, in XML or binary form, must read back and be written out unchanged.
 * Unreadable ones are copied aside under the next free .unreadable name and replaced by a fresh
 * file. A file that fails only because the process ran out of descriptors stays untouched, and
 * synchronize reports write failures with their reason.
 */
#include "platform/BinaryPlist.h"
#include "platform/PrivateFile.h"
#include "platform/UserDefaults.h"
#include "support/DescriptorsUsedUp.h"
#include "support/IsolatedSettings.h"
#include "support/PathObstacles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <memory>

namespace {

// Builds a UTC time, so stored dates compare without any local-zone offset.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// Every hand-made file carries a host entry, so a test can confirm that the rest of the file
// loaded alongside the value under study.
QByteArray xmlSettings(const QByteArray& members) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>LumettaHostPrefKey</key><string>10.0.0.2</string>" +
           members + "</dict></plist>";
}

// The same as xmlSettings, but serialized by BinaryPlist::write, so the reader's binary path is
// exercised.
QByteArray binarySettings(const QString& key, PlistValue value) {
    PlistValue root;
    root.insert(QStringLiteral("LumettaHostPrefKey"), QStringLiteral("10.0.0.2"));
    root.insert(key, std::move(value));
    return BinaryPlist::write(root);
}

} // namespace

class TestUserDefaults : public QObject {
    Q_OBJECT

    std::unique_ptr<IsolatedSettings> m_home;
    // The mask keeps Qt's owner, group and other bits and drops its separate user bits, which
    // describe the running user's access rather than the file's mode.
    static constexpr QFile::Permissions ownerGroupOther = QFile::Permissions(0x7077);

    // Each domain has its own file, named after the domain, under the Lumetta folder of the
    // isolated config home.
    QString domainFile(const QString& domain) const { return m_home->configPath() + "/Lumetta/" + domain + ".plist"; }

    void writeFile(const QString& path, const QByteArray& bytes) {
        // Parent folders are created first, because a fresh home has no domain folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void init() {
        // The old isolated home is destroyed before the new one is made, so each test starts from
        // an empty config folder.
        m_home.reset();
        m_home = std::make_unique<IsolatedSettings>();
    }

    void valuesSurviveReload_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("192.168.1.20"));
        QTest::newRow("unicode text") << QVariant(QStringLiteral("Küche ☀"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("integer") << QVariant(qint64(65520));
        QTest::newRow("negative integer") << QVariant(qint64(-3));
        QTest::newRow("real") << QVariant(0.25);
        QTest::newRow("data") << QVariant(QByteArray("\x00\x01\xff", 3));
        QTest::newRow("date") << QVariant(utc(2026, 3, 4, 5, 6, 7));
        QTest::newRow("date with milliseconds") << QVariant(utc(2026, 3, 4, 5, 6, 7, 250));
        // Dates on both sides of the 32-bit second range check that times are not squeezed into 32
        // bits.
        QTest::newRow("date past 32-bit seconds") << QVariant(utc(2100, 1, 1));
        QTest::newRow("date before 32-bit seconds") << QVariant(utc(1900, 6, 1, 12));
        QTest::newRow("array") << QVariant(QVariantList{QStringLiteral("0"), qint64(3), true});
        QTest::newRow("dictionary") << QVariant(
            QVariantMap{{"a", qint64(1)}, {"b", QVariantList{0.5}}, {"c", QStringLiteral("x")}});
    }
    void valuesSurviveReload() {
        QFETCH(QVariant, value);
        UserDefaults::standardUserDefaults().setObject(value, "Key");
        UserDefaults::resetForTests();
        const QVariant read = UserDefaults::standardUserDefaults().objectForKey("Key");
        // The type is checked on its own because QVariant equality compares numbers by value. A
        // qint64 that came back as a double would still compare equal.
        QCOMPARE(read.typeId(), value.typeId());
        QCOMPARE(read, value);
    }

    void stringForKey_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        // Booleans read as "1" and "0", and a whole real loses its fraction point. Data or an
        // absent key gives a null string, not an empty one.
        QTest::newRow("Boolean on") << QVariant(true) << "1";
        QTest::newRow("Boolean off") << QVariant(false) << "0";
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << "1";
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << "true";
        QTest::newRow("integer") << QVariant(qint64(42)) << "42";
        QTest::newRow("real") << QVariant(0.1) << "0.1";
        QTest::newRow("whole real") << QVariant(2.0) << "2";
        QTest::newRow("absent") << QVariant() << QString();
        QTest::newRow("data") << QVariant(QByteArray("1")) << QString();
    }
    void stringForKey() {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        UserDefaults::standardUserDefaults().setObject(stored, "LumettaSleepMode");
        UserDefaults::resetForTests();
        const QString read = UserDefaults::standardUserDefaults().stringForKey("LumettaSleepMode");
        QCOMPARE(read, text);
        // QString treats null and empty as equal, so the null state is compared separately.
        QCOMPARE(read.isNull(), text.isNull());
    }

    void boolForKey_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("integer 0") << QVariant(qint64(0)) << false;
        QTest::newRow("integer 2") << QVariant(qint64(2)) << true;
        // As the rows show, YES counts as on, and so does text starting with a nonzero number,
        // even with leading spaces, a sign, trailing letters or more digits than 64 bits hold.
        // "no", "0" and an array count as off.
        QTest::newRow("text YES") << QVariant(QStringLiteral("YES")) << true;
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("text -2 with letters") << QVariant(QStringLiteral(" -2x")) << true;
        QTest::newRow("text beyond 64 bits") << QVariant(QStringLiteral("99999999999999999999")) << true;
        QTest::newRow("text no") << QVariant(QStringLiteral("no")) << false;
        QTest::newRow("array") << QVariant(QVariantList{true}) << false;
    }
    void boolForKey() {
        QFETCH(QVariant, stored);
        QFETCH(bool, on);
        UserDefaults::standardUserDefaults().setObject(stored, "LumettaTwitter");
        // There is no reload here, so the conversion is checked on the value held in memory.
        QCOMPARE(UserDefaults::standardUserDefaults().boolForKey("LumettaTwitter"), on);
    }

    void removingPersists() {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("h"), "LumettaHostPrefKey");
        defaults.setBool(true, "LumettaiCloud");
        // Setting an invalid QVariant removes the key just as removeObjectForKey does, and both
        // removals must reach the file.
        defaults.setObject(QVariant(), "LumettaHostPrefKey");
        defaults.removeObjectForKey("LumettaiCloud");
        UserDefaults::resetForTests();
        // The reference taken before the reload is still used after it, so resetForTests must
        // leave the standard object itself in place.
        QVERIFY(!defaults.objectForKey("LumettaHostPrefKey").isValid());
        QVERIFY(!defaults.objectForKey("LumettaiCloud").isValid());
    }

    void suitesAreSeparateFiles() {
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("standard"), "LumettaHostPrefKey");
        UserDefaults::suiteNamed("lumetta2").setObject(QStringLiteral("suite"), "LumettaHostPrefKey");
        // The same name gives back the same object each time.
        QCOMPARE(&UserDefaults::suiteNamed("lumetta2"), &UserDefaults::suiteNamed("lumetta2"));
        UserDefaults::resetForTests();
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("LumettaHostPrefKey"), "standard");
        QCOMPARE(UserDefaults::suiteNamed("lumetta2").stringForKey("LumettaHostPrefKey"), "suite");
        QVERIFY(QFile::exists(domainFile("lumetta2")));
    }

    void fileIsPrivateReadableXml() {
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                                                       "LumettaAPIUsernamePrefKey");
        // synchronize forces the write, so the file can be inspected at once.
        QVERIFY(UserDefaults::standardUserDefaults().synchronize());
        const QString path = domainFile("Lumetta");
        // In Unix terms the file must be 0600 and its folder 0700, with no access for group or
        // other.
        QCOMPARE(QFileInfo(path).permissions() & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & ownerGroupOther,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("<?xml"));
        QVERIFY(text.contains("<key>LumettaAPIUsernamePrefKey</key>"));
    }

    // Files from elsewhere come back as they were, and are written back the same.
    void foreignValuesAreKeptExactly_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("XML date in 2100")
            << xmlSettings("<key>When</key><date>2100-01-01T00:00:00Z</date>") << QVariant(utc(2100, 1, 1))
            << QByteArray("<date>2100-01-01T00:00:00Z</date>");
        // Of the two entries for When, the first is kept, and only it is written back, in the
        // writer's own layout of newline and tab.
        QTest::newRow("key given twice, the first counts")
            << xmlSettings("<key>When</key><date>2100-01-01T00:00:00Z</date><key>When</key><true/>")
            << QVariant(utc(2100, 1, 1)) << QByteArray("<key>When</key>\n\t<date>2100-01-01T00:00:00Z</date>");
        QTest::newRow("XML date in year 1")
            << xmlSettings("<key>When</key><date>0001-01-01T00:00:00Z</date>") << QVariant(utc(1, 1, 1))
            << QByteArray("<date>0001-01-01T00:00:00Z</date>");
        // Binary dates count seconds from 2001-01-01 UTC. 200 years hold 48 leap days, so 73048
        // days times 86400 gives 6311347200.
        QTest::newRow("binary date in 2201") << binarySettings("When", PlistValue::Date{6311347200.0})
                                             << QVariant(utc(2201, 1, 1)) << QByteArray("2201-01-01T00:00:00Z");
        // 0.000123 s is below QDateTime's millisecond precision, so the value reads as exactly
        // 2001-01-01, yet the file keeps the full fraction.
        QTest::newRow("binary date with a fraction")
            << binarySettings("When", PlistValue::Date{0.000123}) << QVariant(utc(2001, 1, 1))
            << QByteArray("<date>2001-01-01T00:00:00.000123Z</date>");
        // The carriage return is written as a character reference, because an XML reader turns a
        // literal one into a newline.
        QTest::newRow("binary text with a carriage return")
            << binarySettings("When", QStringLiteral("a\r\nb")) << QVariant(QStringLiteral("a\r\nb"))
            << QByteArray("a&#13;\nb");
    }
    void foreignValuesAreKeptExactly() {
        QFETCH(QByteArray, contents);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, written);
        const QString path = domainFile("Lumetta");
        writeFile(path, contents);
        UserDefaults::resetForTests();
        QCOMPARE(UserDefaults::standardUserDefaults().objectForKey("When"), value);
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("LumettaHostPrefKey"), "10.0.0.2");

        UserDefaults::standardUserDefaults().setBool(true, "LumettaSleepMode"); // writes the file anew
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains(written), text.constData());
        UserDefaults::resetForTests();
        QCOMPARE(UserDefaults::standardUserDefaults().objectForKey("When"), value);
        // A file that read cleanly is never copied aside.
        QVERIFY(!QFile::exists(path + ".unreadable"));
    }

    void unreadableFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        // 60000 nested arrays, far past the 512 levels that the reason names.
        const QByteArray deep = QByteArray("<array>").repeated(60000) + QByteArray("</array>").repeated(60000);
        QTest::newRow("empty") << QByteArray() << "Premature end of document";
        // A row with an empty reason only requires that some reason be logged, since the escaped
        // empty text matches anything.
        QTest::newRow("not a plist") << QByteArray("host=1.2.3.4\n") << "";
        QTest::newRow("truncated xml") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>") << "";
        QTest::newRow("array root")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>")
            << "root is not a dictionary";
        QTest::newRow("truncated binary") << QByteArray("bplist00\xd1\x01\x02", 11) << "damaged binary";
        QTest::newRow("NUL byte in an XML string")
            << xmlSettings(QByteArray("<key>a</key><string>a\0b</string>", 33)) << "";
        QTest::newRow("NUL character in an XML key") << xmlSettings("<key>a&#0;b</key><true/>") << "character";
        QTest::newRow("NUL in a binary key") << binarySettings(QStringLiteral("Lumetta\0Key"), true) << "U+0000";
        QTest::newRow("NUL in a binary UTF-16 string")
            << binarySettings("a", QStringLiteral("K\u00fcche\0")) << "U+0000";
        QTest::newRow("nested 60000 deep") << xmlSettings("<key>a</key>" + deep) << "nested more than 512";
        QTest::newRow("binary date of 1e300 seconds") << binarySettings("a", PlistValue::Date{1e300}) << "date";
        QTest::newRow("binary date that is no number") << binarySettings("a", PlistValue::Date{std::nan("")}) << "date";
        QTest::newRow("XML date in year 10000")
            << xmlSettings("<key>a</key><date>10000-01-01T00:00:00Z</date>") << "no calendar date";
        QTest::newRow("integer beyond 64 bits")
            << xmlSettings("<key>a</key><integer>18446744073709551615</integer>") << "no 64-bit number";
        // Read in one pass: each "&#" could begin a reference that ends far on.
        QTest::newRow("the largest file, of \"&#\" without ';'")
            << "<string>" + QByteArray("&#").repeated((UserDefaults::largestFile - 8) / 2) << "<plist> belongs";
        // Written back, the text would be spelled out each time, and the file would be too long to read.
        QTest::newRow("binary list that refers 17 times to one text of 1 MiB")
            << binarySettings("a", PlistValue::Array(17, PlistValue(QString(1024 * 1024, u'x'))))
            << "XML form would be longer than 16777216 bytes";
    }
    void unreadableFileIsKeptAside() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const QString path = domainFile("Lumetta");
        writeFile(path, contents);
        // An older copy already holds the .unreadable name, so the new one must go to the next
        // free name, .unreadable-2, which the log line names.
        writeFile(path + ".unreadable", "an earlier one");
        // %1 is the escaped reason, so it is matched literally inside the parentheses.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("cannot be read \\(.*%1.*\\); kept it as .*-2")
                                                    .arg(QRegularExpression::escape(reason))));
        UserDefaults::resetForTests();

        // Nothing of the unreadable content is taken in, and the domain starts empty.
        QVERIFY(!UserDefaults::standardUserDefaults().objectForKey("a").isValid());
        QFile aside(path + ".unreadable-2");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy is byte for byte what was on disk.
        QCOMPARE(aside.readAll(), contents);

        // A write after the move makes a fresh file that then loads normally.
        UserDefaults::standardUserDefaults().setBool(true, "LumettaSleepMode");
        UserDefaults::resetForTests();
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("LumettaSleepMode"), "1");
    }

    // Nothing there can be read, nor copied; the load neither waits nor reads without end.
    void obstacleIsMovedAsideWhole_data() { addPathObstacleRows({"Lumetta.plist", "lumetta2.plist"}); }
    void obstacleIsMovedAsideWhole() {
        const PathObstacleRow row(m_home->configPath() + "/Lumetta", UserDefaults::largestFile);
        QVERIFY(row.placed());
        // The row cannot block reading when root's capabilities cannot be dropped, so the test is
        // skipped then.
        if (!row.permissionsBind())
            QSKIP("root's capabilities cannot be dropped here");
        QTest::ignoreMessage(QtInfoMsg, row.movedAsideLogLine());
        UserDefaults::resetForTests();
        // The suite is named after the blocked file, so the domain loaded is the one the obstacle
        // stands in for.
        UserDefaults& defaults = UserDefaults::suiteNamed(QFileInfo(row.file()).baseName());

        QVERIFY(!defaults.objectForKey("LumettaHostPrefKey").isValid());
        // The whole obstacle was moved aside, which leaves the path free for the fresh file
        // written next.
        QVERIFY(row.movedAside());
        defaults.setBool(true, "LumettaSleepMode");
        UserDefaults::resetForTests();
        QCOMPARE(defaults.stringForKey("LumettaSleepMode"), "1");
    }

    // A failure of the process, not of the file: it stays where it is, nothing is written over it
    // while the domain lives, and the next load reads it.
    void fileThatFailedForNowIsLeftAsItIs() {
        const QString path = domainFile("Lumetta");
        const QByteArray kept = xmlSettings("");
        writeFile(path, kept);
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Lumetta.plist cannot be read for now \\(Too many open "
                                                           "files\\); left it as it is"));
        {
            // Descriptors are used up only while the reload runs. After this scope the process can
            // open files again, yet the domain stays blocked.
            const DescriptorsUsedUp usedUp;
            QVERIFY(usedUp.hold());
            UserDefaults::resetForTests();
        }

        QVERIFY(!defaults.objectForKey("LumettaHostPrefKey").isValid());
        // forNow marks the block as a passing failure of the process, unlike the files moved aside
        // in the tests above.
        QVERIFY(defaults.blocked() && defaults.blocked()->forNow);
        defaults.setBool(true, "LumettaSleepMode");
        QString failure;
        // synchronize refuses to write over the kept file and reports the reason recorded at load.
        QVERIFY(!defaults.synchronize(&failure));
        QCOMPARE(failure, "Too many open files");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
        QVERIFY(!PrivateFile::entryExists(path + ".unreadable"));
        UserDefaults::resetForTests();
        // With descriptors free again, a reload reads the kept file and clears the block.
        QCOMPARE(defaults.stringForKey("LumettaHostPrefKey"), "10.0.0.2");
        QVERIFY(!defaults.blocked());
    }

    void synchronizeReportsFailure() {
        const QString blocker = m_home->configPath() + "/blocker";
        writeFile(blocker, "a file where the folder should be");
        // XDG_CONFIG_HOME now points at a plain file, so no domain folder can be made under it.
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        UserDefaults::resetForTests();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Cannot write .*/blocker/Lumetta/Lumetta.plist: "
                                                           ".*/blocker is not a folder$"));
        UserDefaults::standardUserDefaults().setBool(true, "LumettaTwitter");
        QString failure;
        QVERIFY(!UserDefaults::standardUserDefaults().synchronize(&failure));
        QCOMPARE(failure, blocker + " is not a folder");
        // The value set in memory survives the failed write.
        QVERIFY(UserDefaults::standardUserDefaults().boolForKey("LumettaTwitter"));
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
