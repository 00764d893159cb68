/*
 * These tests check the preset and group stores, which keep "presets.archive" and "groups.archive"
 * in one data folder. Each test starts with a fresh XDG_DATA_HOME and resets both shared stores,
 * so the next sharedStore() call loads from that folder. The tests follow items and their bridge
 * snapshots through a save and a reload, and check damaged archives: the reason is logged, the
 * file is moved aside, and later saves land. A path obstacle is moved aside as well. A load that
 * failed only for the moment leaves the file untouched and blocks saves. Finally, the tests
 * compare the saved archives with an independent reader and with committed fixture archives.
 */
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "support/ArchiveFixtures.h"
#include "support/DescriptorsUsedUp.h"
#include "support/IndependentArchiveReader.h"
#include "support/PathObstacles.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture folder is in the source tree, whose location the build supplies as
// LUMETTA_SOURCE_DIR.
const QString fixtures = QStringLiteral(LUMETTA_SOURCE_DIR "/tests/model/fixtures");

// Dropping both shared stores makes the next access load from disk, which is how these tests
// restart.
void resetStores() {
    RZLumettaPresetStore::resetForTests();
    RZLumettaGroupStore::resetForTests();
}

// The content of the committed fixture archives.
void fillStoresForFixture() {
    // The first preset is named "Evening" before the second is created, so the second still gets
    // the free name "Preset 1", as verifyFixtureContent expects.
    auto presets = RZLumettaPresetStore::sharedStore();
    presets->createPreset()->setHue(snapshotOfBridge(2, "10.0.0.5", "FEDCBA9876543210FEDCBA9876543210"));
    presets->setName("Evening", 0);
    presets->createPreset();
    auto groups = RZLumettaGroupStore::sharedStore();
    const auto kitchen = groups->createGroup();
    kitchen->setHue(snapshotOfBridge(3, "10.0.0.5", "FEDCBA9876543210FEDCBA9876543210"));
    groups->setName("Kitchen", 0);
    groups->setArray({"0", "2"}, 0);
}

void verifyFixtureContent() {
    const auto& presets = RZLumettaPresetStore::sharedStore()->allPresets();
    QCOMPARE(presets.size(), 2);
    QCOMPARE(presets.at(0)->name(), "Evening");
    QCOMPARE(presets.at(0)->hue()->lights().size(), 2);
    QCOMPARE(presets.at(0)->hue()->lights().at(1)->name(), "Lamp 1");
    // Position 1 in the snapshot is bridge lamp 2, and its write URL is built from the snapshot's
    // host and username.
    QCOMPARE(presets.at(0)->hue()->lights().at(1)->writeURL(),
             QUrl("http://10.0.0.5/api/FEDCBA9876543210FEDCBA9876543210/lights/2/state"));
    QCOMPARE(presets.at(1)->name(), "Preset 1");
    QVERIFY(!presets.at(1)->hue());
    const auto& groups = RZLumettaGroupStore::sharedStore()->allGroups();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.at(0)->name(), "Kitchen");
    QCOMPARE(groups.at(0)->lampArray(), (QStringList{"0", "2"}));
    QCOMPARE(groups.at(0)->hue()->lights().size(), 3);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One new item in the store that keeps `file`, saved.
bool saveOneItemInto(const QString& file) {
    // Any file name other than "presets.archive" is taken to mean the group store.
    if (file == u"presets.archive") {
        RZLumettaPresetStore::sharedStore()->createPreset();
        return RZLumettaPresetStore::sharedStore()->save();
    }
    RZLumettaGroupStore::sharedStore()->createGroup();
    return RZLumettaGroupStore::sharedStore()->save();
}

qsizetype itemsIn(const QString& file) {
    return file == u"presets.archive" ? RZLumettaPresetStore::sharedStore()->allPresets().size()
                                      : RZLumettaGroupStore::sharedStore()->allGroups().size();
}

// Builds a keyed archive's reference to an object by its number, for the hand-written archives
// below.
QByteArray ref(int uid) {
    return "<dict><key>CF$UID</key><integer>" + QByteArray::number(uid) + "</integer></dict>";
}

} // namespace

class TestPresetGroupStores : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QString dataFolder() const { return m_home->path() + "/Lumetta"; }

private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
        resetStores();
    }

    void firstStartHasEmptyStoresAndTheFolder() {
        QVERIFY(RZLumettaPresetStore::sharedStore()->allPresets().isEmpty());
        QVERIFY(RZLumettaGroupStore::sharedStore()->allGroups().isEmpty());
        QCOMPARE(RZLumettaPresetStore::sharedStore()->presetArchivePath(), dataFolder() + "/presets.archive");
        QCOMPARE(RZLumettaGroupStore::sharedStore()->groupArchivePath(), dataFolder() + "/groups.archive");
        QVERIFY(QDir(dataFolder()).exists());
    }

    void presetsSurviveRestart() {
        auto store = RZLumettaPresetStore::sharedStore();
        store->createPreset()->setHue(snapshotOfBridge(2));
        store->createPreset()->setHue(snapshotOfBridge(3, "10.1.1.1"));
        store->createPreset(); // saved before its bridge read answered
        QCOMPARE(store->allPresets().at(2)->name(), "Preset 3");
        QVERIFY(store->save());
        resetStores();

        const auto& presets = RZLumettaPresetStore::sharedStore()->allPresets();
        QCOMPARE(presets.size(), 3);
        QCOMPARE(presets.at(0)->name(), "Preset 1");
        QCOMPARE(presets.at(1)->hue()->host(), "10.1.1.1");
        QCOMPARE(presets.at(1)->hue()->lights().size(), 3);
        QCOMPARE(presets.at(1)->hue()->lights().at(2)->name(), "Lamp 2");
        QVERIFY(!presets.at(2)->hue());
    }

    void groupsSurviveRestart() {
        auto store = RZLumettaGroupStore::sharedStore();
        store->createGroup()->setHue(snapshotOfBridge(2));
        store->createGroup();
        store->setArray({"1", "0", "1"}, 0);
        QVERIFY(store->allGroups().at(1)->lampArray().isEmpty());
        QVERIFY(store->save());
        resetStores();

        const auto& groups = RZLumettaGroupStore::sharedStore()->allGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0)->name(), "Group 1");
        QCOMPARE(groups.at(0)->lampArray(), (QStringList{"1", "0", "1"}));
        QCOMPARE(groups.at(0)->hue()->lights().size(), 2);
        QCOMPARE(groups.at(1)->name(), "Group 2");
        QVERIFY(groups.at(1)->lampArray().isEmpty());
    }

    void damagedItemsLeaveTheStoreEmpty_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        // The list every row starts from: a mutable array whose single element is the item that
        // follows it.
        const QByteArray list = "<dict><key>NS.objects</key><array>" + ref(3) + "</array><key>$class</key>" + ref(2) +
                                "</dict><dict><key>$classname</key><string>NSMutableArray</string></dict>";
        // A preset whose snapshot holds one lamp numbered `number`.
        const auto presetWithLampNumber = [&list](const QByteArray& number) {
            return keyedArchiveFromXml(
                list + "<dict><key>hue</key>" + ref(4) + "<key>$class</key>" + ref(5) +
                "</dict><dict><key>lights</key>" + ref(6) + "<key>$class</key>" + ref(7) +
                "</dict><dict><key>$classname</key><string>RZLumettaPreset</string></dict>"
                "<dict><key>NS.objects</key><array>" +
                ref(8) + "</array><key>$class</key>" + ref(2) +
                "</dict><dict><key>$classname</key><string>RZHue</string></dict><dict><key>number</key>" + ref(9) +
                "<key>$class</key>" + ref(10) + "</dict>" + number +
                "<dict><key>$classname</key><string>RZHueLight</string></dict>");
        };
        // Each row writes one archive and names the reason the log must give. A group member that
        // is an integer instead of a text, or a preset snapshot of another class, are both
        // refused.
        QTest::newRow("group lamp that is no text")
            << "groups.archive"
            << keyedArchiveFromXml(
                   list + "<dict><key>lampArray</key>" + ref(4) + "<key>$class</key>" + ref(6) +
                   "</dict><dict><key>NS.objects</key><array>" + ref(5) + "</array><key>$class</key>" + ref(2) +
                   "</dict><integer>3</integer><dict><key>$classname</key><string>RZLumettaGroup</string>"
                   "</dict>")
            << "a lamp of a group is no text";
        QTest::newRow("preset snapshot of another class")
            << "presets.archive"
            << keyedArchiveFromXml(list + "<dict><key>hue</key>" + ref(4) + "<key>$class</key>" + ref(5) +
                                   "</dict><dict><key>$class</key>" + ref(6) +
                                   "</dict><dict><key>$classname</key><string>RZLumettaPreset</string></dict>"
                                   "<dict><key>$classname</key><string>RZHueLight</string></dict>")
            << "another kind";
        QTest::newRow("groups in the presets file")
            << "presets.archive"
            << keyedArchiveFromXml(list + "<dict><key>$class</key>" + ref(4) +
                                   "</dict><dict><key>$classname</key><string>RZLumettaGroup</string></dict>")
            << "unknown class RZLumettaGroup";
        // 9.3e18 is above the largest 64-bit integer, about 9.22e18, and NaN is no integer at all,
        // so neither can be a lamp number.
        QTest::newRow("lamp number beyond 64 bits")
            << "presets.archive" << presetWithLampNumber("<real>9.3e18</real>") << "no 64-bit integer";
        QTest::newRow("lamp number that is no number")
            << "presets.archive" << presetWithLampNumber("<real>nan</real>") << "no 64-bit integer";
        // Twenty thousand nested arrays exceed the depth limit of 512 that the reason names, so
        // the parser refuses instead of recursing that deep.
        QTest::newRow("XML archive nested 20000 deep")
            << "groups.archive"
            << keyedArchiveXml(QByteArray("<array>").repeated(20000) + QByteArray("</array>").repeated(20000))
            << "nested more than 512 deep";
        QByteArray oneByteChanged = contentsOf(fixtures + "/presets.archive");
        // The byte after the 'N' of the first "NS.objects" becomes 'R', so the real archive's
        // array loses its objects key.
        oneByteChanged[oneByteChanged.indexOf("NS.objects") + 1] = 'R';
        QTest::newRow("one byte of a real archive changed")
            << "presets.archive" << oneByteChanged << "an array without its objects";
        QTest::newRow("XML archive with NUL in a key")
            << "groups.archive" << keyedArchiveXml(QByteArray("<dict><key>na\0me</key><true/></dict>", 37))
            << "not a property list";
    }
    void damagedItemsLeaveTheStoreEmpty() {
        QFETCH(QString, file);
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        QDir().mkpath(dataFolder());
        QFile out(dataFolder() + '/' + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(archive);
        out.close();
        // The file name and reason are escaped, so their dots and parentheses match literally. If
        // the expected line is never logged, QTest fails the test.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("%1 cannot be read \\(.*%2.*\\)")
                                                               .arg(QRegularExpression::escape(file),
                                                                    QRegularExpression::escape(reason))));
        // Both stores are loaded, though only one file is damaged; neither store may hold items.
        QVERIFY(RZLumettaPresetStore::sharedStore()->allPresets().isEmpty());
        QVERIFY(RZLumettaGroupStore::sharedStore()->allGroups().isEmpty());
        QVERIFY(!QFile::exists(dataFolder() + '/' + file));
        QCOMPARE(contentsOf(dataFolder() + '/' + file + ".unreadable"), archive);

        // The save writes a new archive beside the set-aside copy without touching it, and the
        // reload finds the one new item.
        QVERIFY(saveOneItemInto(file));
        QCOMPARE(contentsOf(dataFolder() + '/' + file + ".unreadable"), archive);
        resetStores();
        QCOMPARE(itemsIn(file), 1);
    }

    // Nothing there can be read, nor copied, and every save would fail on it: it is moved aside whole
    // at the load, which neither waits nor reads without end, and the session's saves land.
    void obstacleIsMovedAsideAtTheLoad_data() { addPathObstacleRows({"presets.archive", "groups.archive"}); }
    void obstacleIsMovedAsideAtTheLoad() {
        const PathObstacleRow row(dataFolder(), LumettaArchiveFile::largestFile);
        QVERIFY(row.placed());
        // Permissions that root's capabilities override cannot make the obstacle, so the row is
        // skipped there.
        if (!row.permissionsBind())
            QSKIP("root's capabilities cannot be dropped here");
        QTest::ignoreMessage(QtInfoMsg, row.movedAsideLogLine());
        QVERIFY(RZLumettaPresetStore::sharedStore()->allPresets().isEmpty());
        QVERIFY(RZLumettaGroupStore::sharedStore()->allGroups().isEmpty());
        QVERIFY(row.movedAside());
        // Once the obstacle is moved aside, neither store is blocked, so its saves are allowed.
        QVERIFY(!RZLumettaPresetStore::sharedStore()->blocked());
        QVERIFY(!RZLumettaGroupStore::sharedStore()->blocked());

        QVERIFY(saveOneItemInto(row.file()));
        resetStores();
        QCOMPARE(itemsIn(row.file()), 1);
        QVERIFY(row.movedAside());
    }

    // A failure of the process, not of the file: it stays where it is, no save lands over it while the
    // store lives, and the next load reads it.
    void archiveThatFailedForNowIsLeftAsItIs_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("presets") << "presets.archive";
        QTest::newRow("groups") << "groups.archive";
    }
    void archiveThatFailedForNowIsLeftAsItIs() {
        QFETCH(QString, file);
        // A saved item gives the load a real archive to fail on.
        QVERIFY(saveOneItemInto(file));
        const QString path = dataFolder() + '/' + file;
        const QByteArray kept = contentsOf(path);
        resetStores();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("%1 cannot be read for now \\(Too many open "
                                                                          "files\\); left it as it is")
                                                               .arg(QRegularExpression::escape(path))));
        {
            // While every file descriptor is in use, the load fails with "Too many open files",
            // and the store comes up empty. The descriptors are released when this block ends.
            const DescriptorsUsedUp usedUp;
            QVERIFY(usedUp.hold());
            QCOMPARE(itemsIn(file), 0);
        }

        // The store that failed for now refuses to save, so its single new item cannot replace the
        // kept archive, and nothing is moved aside.
        QVERIFY(!saveOneItemInto(file));
        QCOMPARE(contentsOf(path), kept);
        QVERIFY(!QFile::exists(path + ".unreadable"));
        resetStores();
        QCOMPARE(itemsIn(file), 1);
    }

    void independentReaderAgrees() {
        // The test is skipped, with the reason given, when the independent reader is not available
        // here.
        if (const QString missing = IndependentArchiveReader::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        fillStoresForFixture();
        QVERIFY(RZLumettaPresetStore::sharedStore()->save());
        QVERIFY(RZLumettaGroupStore::sharedStore()->save());

        const QJsonArray presets =
            IndependentArchiveReader::itemsOf(dataFolder() + "/presets.archive", "RZLumettaPreset");
        QCOMPARE(presets.size(), 2);
        const QJsonObject evening = presets.at(0).toObject();
        QCOMPARE(evening.value("name").toString(), "Evening");
        const QJsonObject hue = evening.value("hue").toObject();
        QCOMPARE(hue.value("host").toString(), "10.0.0.5");
        QCOMPARE(hue.value("getURL").toString(), "http://10.0.0.5/api/FEDCBA9876543210FEDCBA9876543210");
        QCOMPARE(hue.value("putURL").toString(), "http://10.0.0.5/api/FEDCBA9876543210FEDCBA9876543210/config");
        const QJsonArray lights = hue.value("lights").toArray();
        QCOMPARE(lights.size(), 2);
        const QJsonObject lamp = lights.at(0).toObject();
        QCOMPARE(lamp.value("name").toString(), "Lamp 0");
        QCOMPARE(lamp.value("on").toBool(), true);
        QCOMPARE(lamp.value("number").toInt(), 1);
        QCOMPARE(lamp.value("brightness").toInt(), 10);
        // The reader must see the same value under "type" and "bulbType".
        QCOMPARE(lamp.value("type").toString(), lamp.value("bulbType").toString());
        QCOMPARE(lamp.value("xy").toArray().size(), 2);
        QCOMPARE(lamp.value("putURL").toString(),
                 "http://10.0.0.5/api/FEDCBA9876543210FEDCBA9876543210/lights/1/state");
        // The second lamp is off and has no xy value, and the unnamed preset has no snapshot.
        QCOMPARE(lights.at(1).toObject().value("on").toBool(), false);
        QVERIFY(lights.at(1).toObject().value("xy").isNull());
        QVERIFY(presets.at(1).toObject().value("hue").isNull());

        const QJsonArray groups = IndependentArchiveReader::itemsOf(dataFolder() + "/groups.archive", "RZLumettaGroup");
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0).toObject().value("lampArray").toArray(), (QJsonArray{"0", "2"}));
        QCOMPARE(groups.at(0).toObject().value("hue").toObject().value("lights").toArray().size(), 3);
    }

    // The committed archives were written by this program; a change of format shows here.
    // LUMETTA_WRITE_FIXTURES=1 writes them anew.
    void committedArchivesStillRead() {
        fillStoresForFixture();
        QVERIFY(RZLumettaPresetStore::sharedStore()->save());
        QVERIFY(RZLumettaGroupStore::sharedStore()->save());
        const QStringList files{"presets.archive", "groups.archive"};
        for (const QString& file : files) {
            // With the variable set, each fixture is replaced by this run's save before the
            // comparison, so the comparison passes by construction.
            if (qEnvironmentVariableIsSet("LUMETTA_WRITE_FIXTURES")) {
                QDir().mkpath(fixtures);
                QFile::remove(fixtures + '/' + file);
                QVERIFY(QFile::copy(dataFolder() + '/' + file, fixtures + '/' + file));
            }
            // Archives are compared through describeArchiveObjects, by the objects they describe
            // rather than by their raw bytes.
            QCOMPARE(describeArchiveObjects(contentsOf(dataFolder() + '/' + file)),
                     describeArchiveObjects(contentsOf(fixtures + '/' + file)));
        }

        // The committed files are copied into a new data folder and loaded there, so the stores
        // read the fixtures themselves rather than this run's saves.
        QTemporaryDir elsewhere;
        qputenv("XDG_DATA_HOME", elsewhere.path().toUtf8());
        QDir().mkpath(elsewhere.path() + "/Lumetta");
        for (const QString& file : files)
            QVERIFY(QFile::copy(fixtures + '/' + file, elsewhere.path() + "/Lumetta/" + file));
        resetStores();
        verifyFixtureContent();
    }
};

QTEST_GUILESS_MAIN(TestPresetGroupStores)
#include "tst_presetgroupstores.moc"
