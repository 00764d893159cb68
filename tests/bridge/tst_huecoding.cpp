/*
 * Tests that an RZHue bridge object and its RZHueLight lamps survive a keyed-archive round trip,
 * which keys the encoder writes and in what order, and how decoding treats stored URLs and damaged
 * lamp entries. The helpers archive and unarchive through KeyedArchiver and KeyedUnarchiver,
 * always limited to RZHue::decodableClasses(). They also reduce textual archive entries to their
 * key names and build XML archive fragments out of UID references. Inputs come either from
 * snapshotOfBridge or from hand-written XML passed through keyedArchiveFromXml, so decoding also
 * meets archives the encoder itself would never produce.
 */
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZSchedule.h"
#include "platform/KeyedArchiver.h"
#include "support/ArchiveFixtures.h"
#include "support/SnapshotFixture.h"

#include <QTest>

namespace {

// Archives the bridge as the root object and decodes it again. On failure the unarchiver's reason
// goes to the warning log and nullptr is returned, so a later QVERIFY(back) fails with the cause
// visible. A root of any other class also gives nullptr through the dynamic_pointer_cast.
std::shared_ptr<RZHue> roundTrip(const std::shared_ptr<RZHue>& hue) {
    QString reason;
    const std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(
        KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(hue)), RZHue::decodableClasses(), &reason);
    if (!root)
        qWarning() << reason;
    return root ? std::dynamic_pointer_cast<RZHue>(root->value<CodingPtr>()) : nullptr;
}

// Reduces one describeArchiveObjects entry to its comma-joined member names. It drops the text up
// to the first space, strips the first and last character, splits on spaces and keeps what stands
// before each colon. E.g. "5 {a:1 b:2}" becomes "{a:1 b:2}", then "a:1 b:2", then "a,b".
QString keysOf(const QString& entry) {
    QStringList keys;
    for (const QString& member : entry.section(' ', 1).mid(1).chopped(1).split(' '))
        keys.append(member.section(':', 0, 0));
    return keys.join(',');
}

// A class-description object for RZHueLight, appended to hand-written archives so that a lamp
// dictionary's $class reference has something to point at.
const QByteArray lampClass = "<dict><key>$classname</key><string>RZHueLight</string></dict>";
// Builds a keyed-archive UID reference, which points at an entry of the objects array by its
// index. The hand-written XML starts at index 1, so ref(1) is the first dictionary written.
QByteArray ref(int uid) {
    return "<dict><key>CF$UID</key><integer>" + QByteArray::number(uid) + "</integer></dict>";
}

} // namespace

class TestHueCoding : public QObject {
    Q_OBJECT

private slots:
    // setBrightness leaves a pending change on lamp 1 before archiving. The loop then shows that
    // every archived field matches and that each copy has an empty pending list, whatever the
    // original held. Each copy also comes back unreachable with updates held.
    void lampKeepsWhatWasArchived() {
        const auto original = snapshotOfBridge(4);
        const auto light = original->lights().at(1);
        light->setBrightness(200); // a pending change, which archives never carry
        const auto back = roundTrip(original);
        QVERIFY(back);
        QCOMPARE(back->lights().size(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto a = original->lights().at(i);
            const auto b = back->lights().at(i);
            QCOMPARE(b->name(), a->name());
            QCOMPARE(b->modelid(), a->modelid());
            QCOMPARE(b->swversion(), a->swversion());
            QCOMPARE(b->type(), a->type());
            QCOMPARE(b->brightness(), a->brightness());
            QCOMPARE(b->colorMode(), a->colorMode());
            QCOMPARE(b->hue(), a->hue());
            QCOMPARE(b->on(), a->on());
            QCOMPARE(b->xy(), a->xy());
            QCOMPARE(b->colorTemperature(), a->colorTemperature());
            QCOMPARE(b->saturation(), a->saturation());
            QCOMPARE(b->readURL(), a->readURL());
            QCOMPARE(b->writeURL(), a->writeURL());
            QCOMPARE(b->number(), a->number());
            QCOMPARE(b->host(), a->host());
            QCOMPARE(b->username(), a->username());
            QVERIFY(!b->reachable());
            QVERIFY(b->holdUpdates());
            QVERIFY(b->pendingChanges().isEmpty());
        }
        // These two checks pin down what the snapshot holds, so the loop above really proves that
        // a lamp switched on and a lamp with no hue value both survive the trip.
        QVERIFY(original->lights().at(0)->on());
        QVERIFY(!back->lights().at(3)->hue());
    }

    // The copy keeps the address fields, the username and its single schedule, but the schedule's
    // name, the bridge name, the software version and the authenticated flag do not come back.
    // deviceType comes back as a fixed text.
    void bridgeObjectComesBackUnauthenticated() {
        const auto original = snapshotOfBridge(2);
        QVERIFY(original->authenticated());
        const auto back = roundTrip(original);
        QVERIFY(back);
        QCOMPARE(back->host(), original->host());
        QCOMPARE(back->username(), original->username());
        QCOMPARE(back->readURL(), original->readURL());
        QCOMPARE(back->writeURL(), original->writeURL());
        QCOMPARE(back->schedules().size(), 1);
        QVERIFY(back->schedules().front()->name().isNull());
        QVERIFY(!back->authenticated());
        QVERIFY(back->name().isNull());
        QVERIFY(back->swversion().isNull());
        QCOMPARE(back->deviceType(), "Lumetta");
    }

    // A host that makes no URL (a hand-edited setting) must not make the snapshot unreadable.
    void bridgeWithUnusableHostStillArchives() {
        // The empty label between the two dots means this host yields no valid URL. Archiving must
        // still succeed, the host text must return unchanged and the read URL must come back
        // empty.
        const auto hue = RZHue::initWithHueHost("100..0.5", "USER");
        QVERIFY(!hue->readURL().isValid());
        const auto back = roundTrip(hue);
        QVERIFY(back);
        QCOMPARE(back->host(), "100..0.5");
        QVERIFY(back->readURL().isEmpty());
    }

    // objects.at(1) is the root bridge, because index 0 of a keyed archive holds its null entry.
    // Keys are compared in written order, with $class always last.
    void keysStandInTheirOrder() {
        const QStringList objects = describeArchiveObjects(
            KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(snapshotOfBridge(1))));
        QCOMPARE(keysOf(objects.at(1)), "getURL,putURL,host,lights,schedules,username,$class");
        // The first entry that has a bulbType member is taken as the lamp.
        const QString lamp = *std::find_if(objects.cbegin(), objects.cend(),
                                           [](const QString& entry) { return entry.contains("bulbType:"); });
        QCOMPARE(keysOf(lamp), "name,modelid,swversion,type,brightness,colorMode,hue,bulbType,on,xy,colorTemperature,"
                               "saturation,getURL,putURL,number,host,username,$class");
    }

    // An archived lamp addresses the bridge it was stored with until its bridge object is readdressed.
    void storedURLsStayUntilReaddressed() {
        // Root bridge at index 1 with its host at 2 and a one-element lights array at 3. The lamp
        // dictionary at 4 stores only getURL, number, type, bulbType and on: no putURL, host or
        // username. Its getURL is an NSURL whose NS.base is ref(0), the archive's null entry, so
        // the relative string at 6 stands alone. The class descriptions sit at 11 to 13.
        const QByteArray archive = keyedArchiveFromXml(
            "<dict><key>host</key>" + ref(2) + "<key>lights</key>" + ref(3) + "<key>$class</key>" + ref(11) +
            "</dict><string>10.0.0.2</string>"
            "<dict><key>NS.objects</key><array>" +
            ref(4) + "</array><key>$class</key>" + ref(12) + "</dict><dict><key>getURL</key>" + ref(5) +
            "<key>number</key>" + ref(8) + "<key>type</key>" + ref(9) + "<key>bulbType</key>" + ref(10) +
            "<key>on</key><true/><key>$class</key>" + ref(13) + "</dict><dict><key>NS.base</key>" + ref(0) +
            "<key>NS.relative</key>" + ref(6) + "<key>$class</key>" + ref(7) +
            "</dict><string>http://10.0.0.1/api/OLD/lights/7</string>"
            "<dict><key>$classname</key><string>NSURL</string></dict><integer>7</integer>"
            "<string>Color light</string><string>Extended color light</string>"
            "<dict><key>$classname</key><string>RZHue</string></dict>"
            "<dict><key>$classname</key><string>NSMutableArray</string></dict>" +
            lampClass);
        QString reason;
        const auto root = KeyedUnarchiver::unarchiveObjectWithData(archive, RZHue::decodableClasses(), &reason);
        QVERIFY2(root, qPrintable(reason));
        const auto hue = std::dynamic_pointer_cast<RZHue>(root->value<CodingPtr>());
        QVERIFY(hue);
        QCOMPARE(hue->lights().size(), 1);
        const auto lamp = hue->lights().front();
        // The stored read URL is kept word for word, even though its host and user differ from the
        // bridge's. No write URL is made up, and type is read from "type" rather than from
        // bulbType.
        QCOMPARE(lamp->readURL(), QUrl("http://10.0.0.1/api/OLD/lights/7"));
        QVERIFY(lamp->writeURL().isEmpty());
        QCOMPARE(lamp->type(), "Extended color light");
        QVERIFY(lamp->on());
        // The bridge's own read URL stays empty because the archive stores no username.
        QVERIFY(hue->readURL().isEmpty());

        // Setting the username readdresses every lamp. Both URLs are rebuilt from the bridge host,
        // the new username and the lamp number 7, and the write URL gains "/state".
        hue->setUsername("NEW");
        QCOMPARE(lamp->readURL(), QUrl("http://10.0.0.2/api/NEW/lights/7"));
        QCOMPARE(lamp->writeURL(), QUrl("http://10.0.0.2/api/NEW/lights/7/state"));
    }

    // Each row is a lamp dictionary at index 1, its class at 2 and the bad value at 3 or beyond.
    // The reason column is a substring the decoding error must contain.
    void damagedLampFailsTheWholeArchive_data() {
        QTest::addColumn<QByteArray>("lamp");
        QTest::addColumn<QString>("reason");
        QTest::newRow("xy of texts") << QByteArray("<dict><key>xy</key>" + ref(3) + "<key>$class</key>" + ref(2) +
                                                   "</dict>" + lampClass + "<dict><key>NS.objects</key><array>" +
                                                   ref(5) + "</array><key>$class</key>" + ref(4) +
                                                   "</dict><dict><key>$classname</key><string>NSArray</string>"
                                                   "</dict><string>0.3</string>")
                                     << "\"xy\"";
        // 9.3e18 is above the largest 64-bit integer, about 9.22e18, so the value cannot be
        // converted.
        QTest::newRow("number beyond 64 bits") << QByteArray("<dict><key>number</key>" + ref(3) + "<key>$class</key>" +
                                                             ref(2) + "</dict>" + lampClass + "<real>9.3e18</real>")
                                               << "\"number\" holds no 64-bit integer";
        QTest::newRow("number that is no number")
            << QByteArray("<dict><key>number</key>" + ref(3) + "<key>$class</key>" + ref(2) + "</dict>" + lampClass +
                          "<real>nan</real>")
            << "\"number\" holds no 64-bit integer";
        // getURL refers to an integer rather than to a URL object.
        QTest::newRow("URL of a number") << QByteArray("<dict><key>getURL</key>" + ref(3) + "<key>$class</key>" +
                                                       ref(2) + "</dict>" + lampClass + "<integer>1</integer>")
                                         << "\"getURL\" is no URL";
    }
    // Here the lamp itself is the root. One bad field must make the entire decode return nothing,
    // not an object with that field skipped.
    void damagedLampFailsTheWholeArchive() {
        QFETCH(QByteArray, lamp);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!KeyedUnarchiver::unarchiveObjectWithData(keyedArchiveFromXml(lamp), RZHue::decodableClasses(), &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestHueCoding)
#include "tst_huecoding.moc"
