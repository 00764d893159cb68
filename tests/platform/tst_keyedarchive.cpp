/*
 * Round-trips a small Coding class through KeyedArchiver and KeyedUnarchiver, and feeds the
 * unarchiver hand-built and damaged archives. Node covers strings, optional numbers, inline and
 * object Booleans, URLs, optional child lists, a shared partner and a free-form QVariant. Counter
 * covers whole numbers and is only ever decoded. decodeNode unarchives with nodeClasses, the
 * classes the unarchiver may build, and casts the root back to Node, giving null on failure. The
 * damaged cases check that decoding fails with a reason naming the fault, and anyDamageIsSurvived
 * checks that cut or flipped bytes never crash the decoder.
 */
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "support/ArchiveFixtures.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

namespace {

// A small class of our own with every kind of value the archives hold.
class Node : public Coding {
public:
    QString name;
    // An empty optional is encoded as absent and decodes back as absent, which keeps it apart from
    // zero.
    std::optional<double> number;
    // inlineFlag is written as a plain Boolean in the node's own dictionary and objectFlag as a
    // separate archived object; both must decode through decodeBoolForKey.
    bool inlineFlag = false;
    bool objectFlag = false;
    QUrl link;
    // No list and an empty list stay distinct: layoutFollowsEncodingOrder encodes an empty list,
    // and absentValuesStayAbsent encodes none.
    std::optional<QList<std::shared_ptr<Node>>> children;
    // A shared pointer, so one instance referenced twice is written once and comes back as one
    // instance.
    std::shared_ptr<Node> partner;
    // Holds maps, lists, bytes, dates and null values, covering the generic value kinds.
    QVariant extra;

    QString archiveClassName() const override { return QStringLiteral("Node"); }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(name, "name");
        coder.encodeObject(KeyedArchiver::numberValue(number), "number");
        coder.encodeBool(inlineFlag, "inlineFlag");
        coder.encodeObject(objectFlag, "objectFlag");
        coder.encodeObject(link, "link");
        // An absent list is encoded as an empty QVariant, which becomes a null reference rather
        // than an empty array.
        coder.encodeObject(children ? KeyedArchiver::arrayValue(*children) : QVariant(), "children");
        coder.encodeObject(KeyedArchiver::objectValue(partner), "partner");
        // The key starts with a dollar sign; the layout test expects it to be stored as "$$extra".
        coder.encodeObject(extra, "$extra");
    }
    // Called through the factory registered in nodeClasses; each decode reads the key that
    // encodeWithCoder writes, with the matching kind.
    static std::shared_ptr<Node> initWithCoder(KeyedUnarchiver& coder) {
        auto node = std::make_shared<Node>();
        node->name = coder.decodeStringForKey("name");
        node->number = coder.decodeNumberForKey("number");
        node->inlineFlag = coder.decodeBoolForKey("inlineFlag");
        node->objectFlag = coder.decodeBoolForKey("objectFlag");
        node->link = coder.decodeURLForKey("link");
        node->children = coder.decodeArrayOfClassForKey<Node>("children");
        // A partner of another class fails the whole decode, as the "child of wrong class" row
        // expects.
        node->partner = coder.decodeObjectOfClassForKey<Node>("partner");
        node->extra = coder.decodeObjectForKey("$extra");
        return node;
    }
};

// Only classes named here can be built; an archive naming anything else fails with "unknown
// class".
const KeyedUnarchiver::DecodableClasses nodeClasses{{"Node", KeyedUnarchiver::factoryOf<Node>()}};

// Whole numbers, inline ("count") and as a number object ("number").
class Counter : public Coding {
public:
    qint64 count = 0;
    std::optional<qint64> number;

    QString archiveClassName() const override { return QStringLiteral("Counter"); }
    // Never encoded: the Counter archives are built by hand as XML.
    void encodeWithCoder(KeyedArchiver&) const override {}
    static std::shared_ptr<Counter> initWithCoder(KeyedUnarchiver& coder) {
        auto counter = std::make_shared<Counter>();
        // count is a plain value in the object's own dictionary; number is a reference to a
        // separate number object.
        counter->count = coder.decodeIntegerForKey("count");
        counter->number = coder.decodeIntegerNumberForKey("number");
        return counter;
    }
};

std::shared_ptr<Node> decodeNode(const QByteArray& data, QString* reason = nullptr) {
    const std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(data, nodeClasses, reason);
    // Null when the unarchive fails or when the root is not a Node; reason, when given, receives
    // the failure text.
    return root ? std::dynamic_pointer_cast<Node>(root->value<CodingPtr>()) : nullptr;
}

} // namespace

class TestKeyedArchive : public QObject {
    Q_OBJECT

private slots:
    void fieldsRoundTrip() {
        auto child = std::make_shared<Node>();
        child->name = "child";
        auto node = std::make_shared<Node>();
        // The non-ASCII name checks that text round-trips unchanged.
        node->name = "Küche";
        node->number = 65520;
        node->inlineFlag = true;
        node->objectFlag = true;
        node->link = QUrl("http://127.0.0.1:8080/api/(null)/lights/(null)");
        node->children = QList<std::shared_ptr<Node>>{child};
        // A nested list, bytes, a UTC date with milliseconds and a null value cover the kinds an
        // extra value can hold.
        node->extra = QVariantMap{{"xy", QVariantList{0.3127, 0.329}},
                                  {"data", QByteArray("\x01\x02", 2)},
                                  {"when", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 250), QTimeZone::utc())},
                                  {"nothing", QVariant()}};

        QString reason;
        const auto back =
            decodeNode(KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(node)), &reason);
        QVERIFY2(back, qPrintable(reason));
        QCOMPARE(back->name, node->name);
        QCOMPARE(back->number, node->number);
        QVERIFY(back->inlineFlag);
        QVERIFY(back->objectFlag);
        QCOMPARE(back->link, node->link);
        QVERIFY(back->children);
        QCOMPARE(back->children->size(), 1);
        QCOMPARE(back->children->front()->name, "child");
        // The child was never given a list, so it decodes with none rather than an empty one.
        QVERIFY(!back->children->front()->children);
        QVERIFY(!back->partner);
        QCOMPARE(back->extra.toMap().value("xy"), node->extra.toMap().value("xy"));
        QCOMPARE(back->extra.toMap().value("data"), node->extra.toMap().value("data"));
        QCOMPARE(back->extra.toMap().value("when"), node->extra.toMap().value("when"));
        // A null value inside a map still keeps its key.
        QVERIFY(back->extra.toMap().contains("nothing"));
    }

    void absentValuesStayAbsent() {
        const auto back =
            decodeNode(KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(std::make_shared<Node>())));
        QVERIFY(back);
        // The name was never set, so it comes back null and not merely empty.
        QVERIFY(back->name.isNull());
        QVERIFY(!back->number);
        QVERIFY(back->link.isEmpty());
        QVERIFY(!back->children);
        QVERIFY(!back->extra.isValid());
    }

    void oneInstanceIsWrittenOnce() {
        auto shared = std::make_shared<Node>();
        auto twin = std::make_shared<Node>();
        auto root = std::make_shared<Node>();
        root->children = QList<std::shared_ptr<Node>>{shared, twin, shared};
        root->partner = shared;
        const auto back = decodeNode(KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(root)));
        QVERIFY(back);
        // Both references to the shared node decode to one instance, and the partner is that same
        // instance; the twin, equal in content, stays separate.
        QCOMPARE(back->children->at(0), back->children->at(2));
        QCOMPARE(back->children->at(0), back->partner);
        QVERIFY(back->children->at(0) != back->children->at(1));
    }

    // Objects are numbered as they are first met, class dictionaries after the first instance.
    void layoutFollowsEncodingOrder() {
        auto inner = std::make_shared<Node>();
        inner->name = "in";
        inner->children = QList<std::shared_ptr<Node>>{};
        const QVariantList root{KeyedArchiver::objectValue(inner)};
        // Object 0 is the null placeholder that absent values point to as @0. The root array is
        // object 1 and its node is 2, followed by the node's values in field order: name 3,
        // objectFlag 4 and the empty children array 5. Class dictionaries come last: 6 for the
        // arrays, shared by both and numbered after the root's contents although first met at the
        // root, and 7 for Node. inlineFlag appears inline as false.
        const QStringList expected{
            "0 \"$null\"",
            "1 {NS.objects:[@2] $class:@6}",
            "2 {name:@3 number:@0 inlineFlag:false objectFlag:@4 link:@0 children:@5 partner:@0 $$extra:@0 "
            "$class:@7}",
            "3 \"in\"",
            "4 false",
            "5 {NS.objects:[] $class:@6}",
            "6 {$classname:\"NSMutableArray\" $classes:[\"NSMutableArray\" \"NSArray\" \"NSObject\"]}",
            "7 {$classname:\"Node\" $classes:[\"Node\" \"NSObject\"]}",
        };
        QCOMPARE(describeArchiveObjects(KeyedArchiver::archivedDataWithRootObject(root)), expected);
    }

    void foreignForms_data() {
        QTest::addColumn<QByteArray>("objects");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("objectFlag");
        // A class dictionary without "$classes", a mutable string, a Boolean written inline.
        QTest::newRow("plain forms") << QByteArray("<dict><key>name</key><dict><key>CF$UID</key><integer>2</integer>"
                                                   "</dict><key>objectFlag</key><true/><key>$class</key><dict><key>"
                                                   "CF$UID</key><integer>4</integer></dict></dict>"
                                                   "<dict><key>NS.string</key><string>lamp</string><key>$class</key>"
                                                   "<dict><key>CF$UID</key><integer>3</integer></dict></dict>"
                                                   "<dict><key>$classname</key><string>NSMutableString</string></dict>"
                                                   "<dict><key>$classname</key><string>Node</string></dict>")
                                     << "lamp" << true;
    }
    void foreignForms() {
        QFETCH(QByteArray, objects);
        QFETCH(QString, name);
        QFETCH(bool, objectFlag);
        // Each case is checked in both archive forms that the helpers build from the same objects.
        for (const QByteArray& archive : {keyedArchiveFromXml(objects), keyedArchiveXml(objects)}) {
            QString reason;
            const auto node = decodeNode(archive, &reason);
            QVERIFY2(node, qPrintable(reason));
            QCOMPARE(node->name, name);
            QCOMPARE(node->objectFlag, objectFlag);
        }
    }

    void damagedArchivesDecodeToNothing_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const QByteArray nodeClass = "<dict><key>$classname</key><string>Node</string></dict>";
        // Builds a reference to object uid; in these rows the objects given are numbered from 1,
        // so ref(2) after the root names nodeClass.
        const auto ref = [](int uid) {
            return "<dict><key>CF$UID</key><integer>" + QByteArray::number(uid) + "</integer></dict>";
        };
        const QByteArray valid =
            KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(std::make_shared<Node>()));

        QTest::newRow("empty") << QByteArray() << "not a property list";
        QTest::newRow("not a plist") << QByteArray("presets: none") << "not a property list";
        // Half of a valid archive must fail at parsing, before any object is looked at.
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << "not a property list";
        QTest::newRow("array root") << QByteArray("<plist version=\"1.0\"><array/></plist>") << "not a dictionary";
        QTest::newRow("other shape") << QByteArray("<plist version=\"1.0\"><dict><key>a</key><string>b</string>"
                                                   "</dict></plist>")
                                     << "keyed archiver";
        // The root reference points past the single object given.
        QTest::newRow("root outside") << keyedArchiveFromXml("<string>x</string>", 7) << "outside";
        // Object 1's name refers to object 40, beyond the end of the archive's objects.
        QTest::newRow("field outside") << keyedArchiveFromXml("<dict><key>name</key>" + ref(40) + "<key>$class</key>" +
                                                              ref(2) + "</dict>" + nodeClass)
                                       << "outside";
        // An array that lists itself as its own member must be rejected with a reason.
        QTest::newRow("array holds itself")
            << keyedArchiveFromXml("<dict><key>NS.objects</key><array>" + ref(1) + "</array><key>$class</key>" +
                                   ref(2) + "</dict><dict><key>$classname</key><string>NSArray</string></dict>")
            << "contains itself";
        QTest::newRow("object holds itself")
            << keyedArchiveFromXml("<dict><key>partner</key>" + ref(1) + "<key>$class</key>" + ref(2) + "</dict>" +
                                   nodeClass)
            << "contains itself";
        QTest::newRow("unknown class") << keyedArchiveFromXml(
                                              "<dict><key>$class</key>" + ref(2) +
                                              "</dict><dict><key>$classname</key><string>Mystery</string></dict>")
                                       << "unknown class Mystery";
        // The class reference leads to a plain string instead of a class dictionary.
        QTest::newRow("class names nothing")
            << keyedArchiveFromXml("<dict><key>$class</key>" + ref(2) + "</dict><string>Node</string>")
            << "names no class";
        // The name refers to an integer where text is required.
        QTest::newRow("text of wrong kind")
            << keyedArchiveFromXml("<dict><key>name</key>" + ref(3) + "<key>$class</key>" + ref(2) + "</dict>" +
                                   nodeClass + "<integer>4</integer>")
            << "\"name\" is no text";
        // A field holds a plain value where an object reference is expected.
        QTest::newRow("inline object") << keyedArchiveFromXml(
                                              "<dict><key>name</key><string>x</string><key>$class</key>" + ref(2) +
                                              "</dict>" + nodeClass)
                                       << "plain value";
        // The key holds a NUL byte; the explicit length of 22 keeps it in the array, and the XML
        // form must be rejected.
        QTest::newRow("NUL in an XML key")
            << keyedArchiveXml(QByteArray("<dict><key>na\0me</key>", 22) + ref(2) + "</dict>" + nodeClass)
            << "not a property list";
        // 20000 nested arrays go far past the 512 levels named in the expected message.
        QTest::newRow("XML nested 20000 deep")
            << keyedArchiveXml(QByteArray("<array>").repeated(20000) + QByteArray("</array>").repeated(20000))
            << "nested more than 512 deep";
        // 1e300 seconds lies far beyond year 9999, so the date is reported as damaged.
        QTest::newRow("date beyond year 9999")
            << keyedArchiveFromXml("<dict><key>$$extra</key>" + ref(3) + "<key>$class</key>" + ref(2) + "</dict>" +
                                   nodeClass + "<dict><key>NS.time</key><real>1e300</real><key>$class</key>" + ref(4) +
                                   "</dict><dict><key>$classname</key><string>NSDate</string></dict>")
            << "a damaged NSDate";
        // A node whose extra value is object 3, of the class named at 4.
        const auto nodeHolding = [&](const QByteArray& members, const QByteArray& className) {
            return keyedArchiveFromXml("<dict><key>$$extra</key>" + ref(3) + "<key>$class</key>" + ref(2) + "</dict>" +
                                       nodeClass + "<dict>" + members + "<key>$class</key>" + ref(4) +
                                       "</dict><dict><key>$classname</key><string>" + className + "</string></dict>");
        };
        // The member list sits under a key the array decode doesn't read, so the array has no
        // objects.
        QTest::newRow("array without its objects")
            << nodeHolding("<key>NR.objects</key><array/>", "NSMutableArray") << "an array without its objects";
        // A dictionary needs both its key list and its object list; this row and the next each
        // leave one out.
        QTest::newRow("dictionary without its keys")
            << nodeHolding("<key>NS.objects</key><array/>", "NSDictionary") << "a damaged dictionary";
        QTest::newRow("dictionary without its objects")
            << nodeHolding("<key>NS.keys</key><array/>", "NSMutableDictionary") << "a damaged dictionary";
        // Only one object exists, so class reference 5 points outside.
        QTest::newRow("class reference outside")
            << keyedArchiveFromXml("<dict><key>$class</key>" + ref(5) + "</dict>") << "names no class";
        // The partner refers to a string where a Node is required.
        QTest::newRow("child of wrong class")
            << keyedArchiveFromXml("<dict><key>partner</key>" + ref(3) + "<key>$class</key>" + ref(2) + "</dict>" +
                                   nodeClass + "<string>not a node</string>")
            << "another kind";
    }
    void damagedArchivesDecodeToNothing() {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!KeyedUnarchiver::unarchiveObjectWithData(data, nodeClasses, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // Every cut and every damaged byte of a real archive either decodes or fails; none crashes.
    void anyDamageIsSurvived() {
        auto node = std::make_shared<Node>();
        node->name = "n";
        node->link = QUrl("http://h/api/u");
        node->children = QList<std::shared_ptr<Node>>{std::make_shared<Node>()};
        const QByteArray valid = KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(node));
        // Every proper prefix, from empty up to one byte short, must fail to decode.
        for (qsizetype length = 0; length < valid.size(); ++length)
            QVERIFY(!decodeNode(valid.left(length)));
        for (qsizetype at = 0; at < valid.size(); ++at) {
            // Four masks per byte flip the lowest bit, a middle bit, the top bit and all bits.
            for (char bits : {char(0x01), char(0x10), char(0x80), char(0xff)}) {
                QByteArray damaged = valid;
                damaged[at] = char(damaged[at] ^ bits);
                // The result is ignored: the damaged archive may decode or fail, and only a crash
                // fails the test.
                decodeNode(damaged);
            }
        }
    }

    // A real that no 64-bit integer holds fails the decode instead of being converted.
    void wholeNumbersAreCheckedBeforeConversion_data() {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<std::optional<qint64>>("expected"); // nothing: the decode fails
        QTest::newRow("integers") << QByteArray("<integer>-7</integer>") << QByteArray("<integer>-7</integer>")
                                  << std::optional<qint64>(-7);
        QTest::newRow("reals toward zero")
            << QByteArray("<real>7.9</real>") << QByteArray("<real>7.9</real>") << std::optional<qint64>(7);
        // 2^63 - 1024 is the largest double below 2^63 and fits a qint64 exactly.
        QTest::newRow("largest real below 2^63")
            << QByteArray("<real>9223372036854774784</real>") << QByteArray("<real>9223372036854774784</real>")
            << std::optional<qint64>(9223372036854774784);
        // 9223372036854775808 is 2^63, one past qint64's maximum, so the inline count fails even
        // though number is valid.
        QTest::newRow("inline 2^63") << QByteArray("<real>9223372036854775808</real>")
                                     << QByteArray("<integer>1</integer>") << std::optional<qint64>();
        // 9.3e18 exceeds qint64's maximum of about 9.22e18.
        QTest::newRow("object beyond 64 bits")
            << QByteArray("<integer>1</integer>") << QByteArray("<real>9.3e18</real>") << std::optional<qint64>();
        // NaN has no integer value.
        QTest::newRow("inline not a number")
            << QByteArray("<real>nan</real>") << QByteArray("<integer>1</integer>") << std::optional<qint64>();
        // A string is no number, even when its text is digits.
        QTest::newRow("object text") << QByteArray("<integer>1</integer>") << QByteArray("<string>1</string>")
                                     << std::optional<qint64>();
    }
    void wholeNumbersAreCheckedBeforeConversion() {
        QFETCH(QByteArray, count);
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        const KeyedUnarchiver::DecodableClasses classes{{"Counter", KeyedUnarchiver::factoryOf<Counter>()}};
        // Object 1 is the Counter, 2 its class dictionary and 3 the number object that the row
        // supplies.
        const QByteArray archive = keyedArchiveXml("<dict><key>count</key>" + count +
                                                   "<key>number</key><dict><key>CF$UID</key><integer>3</integer>"
                                                   "</dict><key>$class</key><dict><key>CF$UID</key><integer>2"
                                                   "</integer></dict></dict><dict><key>$classname</key>"
                                                   "<string>Counter</string></dict>" +
                                                   number);
        QString why;
        const std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(archive, classes, &why);
        if (!expected) {
            QVERIFY(!root);
            // Either reason is accepted, since out-of-range reals and non-numbers are reported
            // with different messages.
            QVERIFY2(why.contains("holds no 64-bit integer") || why.contains("is no number"), qPrintable(why));
            return;
        }
        QVERIFY2(root, qPrintable(why));
        const auto counter = std::dynamic_pointer_cast<Counter>(root->value<CodingPtr>());
        QCOMPARE(counter->count, *expected);
        // number is compared as an optional, so it must be present and hold the same value.
        QCOMPARE(counter->number, expected);
    }

    void versionAndArchiverAreChecked_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");
        // Each row rewrites one value that the helper writes into the archive, first the version
        // and then the archiver name; either change alone must fail the decode.
        QTest::newRow("version") << QByteArray("<integer>100000</integer>") << QByteArray("<integer>99</integer>")
                                 << "version";
        QTest::newRow("archiver") << QByteArray("<string>NSKeyedArchiver</string>")
                                  << QByteArray("<string>Other</string>") << "keyed archiver";
    }
    void versionAndArchiverAreChecked() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        QByteArray xml = keyedArchiveXml("<string>x</string>");
        // Guards against the helper's text changing so that the replace would silently do nothing.
        QVERIFY(xml.contains(from));
        xml.replace(from, to);
        QString why;
        QVERIFY(!KeyedUnarchiver::unarchiveObjectWithData(xml, nodeClasses, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestKeyedArchive)
#include "tst_keyedarchive.moc"
