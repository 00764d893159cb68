/*
 * Turns QVariant values into node trees with plistNodeFromObject. For each kind of value it checks
 * the type name, the shown value, the collection flag, the child keys and the description. It then
 * checks a JSON document built down to its leaves, and a node whose collection flag follows a type
 * set by hand.
 */
#include "windows/BAVPlistNode.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

class TestBAVPlistNode : public QObject {
    Q_OBJECT

    static QStringList childKeys(const BAVPlistNode& node) {
        QStringList keys;
        // A leaf has no children list; value_or an empty one gives it an empty key list.
        for (const auto& child : node.children().value_or(BAVPlistNode::Children()))
            keys.append(child->key());
        return keys;
    }

private slots:
    void nodeOfEachKind_data() {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("collection");
        QTest::addColumn<QStringList>("children");
        // Dictionary keys sort without regard to case, so A comes before b, and the value counts
        // the items.
        QTest::newRow("dictionary sorted without case")
            << QVariant(QVariantMap{{"b", 1}, {"A", 2}, {"c", 3}}) << "Dictionary"
            << "3 items" << true << QStringList{"A", "b", "c"};
        // Array children are keyed Item followed by their zero-based index; one element reads as 1
        // item, singular.
        QTest::newRow("array of one") << QVariant(QVariantList{QStringLiteral("x")}) << "Array"
                                      << "1 item" << true << QStringList{"Item 0"};
        // An empty array is still a collection, with a children list that is present but empty.
        QTest::newRow("empty array") << QVariant(QVariantList{}) << "Array"
                                     << "0 items" << true << QStringList{};
        QTest::newRow("false") << QVariant(false) << "Boolean"
                               << "false" << false << QStringList{};
        QTest::newRow("true") << QVariant(true) << "Boolean"
                              << "true" << false << QStringList{};
        QTest::newRow("zero") << QVariant(0) << "Number"
                              << "0" << false << QStringList{};
        QTest::newRow("real") << QVariant(0.5) << "Number"
                              << "0.5" << false << QStringList{};
        QTest::newRow("string") << QVariant(QStringLiteral("Hue")) << "String"
                                << "Hue" << false << QStringList{};
        // The bytes show in hex, in groups of four, inside angle brackets.
        QTest::newRow("data") << QVariant(QByteArray("\x01\x02\x03\x04\x05", 5)) << "Data"
                              << "<01020304 05>" << false << QStringList{};
        // A date shows in UTC as year-month-day and time, followed by a +0000 offset.
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), QTimeZone::utc())) << "Date"
                              << "2026-05-06 07:08:09 +0000" << false << QStringList{};
        // A QVariant holding nullptr, which is what JSON null converts to, is its own Null kind.
        QTest::newRow("json null") << QVariant::fromValue(nullptr) << "Null"
                                   << "null" << false << QStringList{};
    }
    void nodeOfEachKind() {
        QFETCH(QVariant, object);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(bool, collection);
        QFETCH(QStringList, children);
        const auto node = BAVPlistNode::plistNodeFromObject(object, "Root");
        QCOMPARE(node->key(), "Root");
        QCOMPARE(node->type(), type);
        QCOMPARE(node->value(), value);
        QCOMPARE(node->isCollection(), collection);
        // The children list is present exactly for collections, whether they are empty or not.
        QCOMPARE(node->children().has_value(), collection);
        QCOMPARE(childKeys(*node), children);
        QCOMPARE(node->description(), type + " node with key Root");
    }

    void jsonTreeIsBuiltWhole() {
        const QVariant object =
            QJsonDocument::fromJson(R"({"lights":{"1":{"on":true,"xy":[0.3,0.4]}},"n":null})").toVariant();
        const auto root = BAVPlistNode::plistNodeFromObject(object, "Root");
        QCOMPARE(childKeys(*root), (QStringList{"lights", "n"}));
        // The lights dictionary of the root, then its only child 1, which is the lamp object.
        const auto lamp = root->children()->at(0)->children()->at(0);
        QCOMPARE(childKeys(*lamp), (QStringList{"on", "xy"}));
        QCOMPARE(lamp->children()->at(0)->type(), "Boolean");
        // Index 1 of the xy array, keyed Item 1 and shown as 0.4.
        QCOMPARE(lamp->children()->at(1)->children()->at(1)->key(), "Item 1");
        QCOMPARE(lamp->children()->at(1)->children()->at(1)->value(), "0.4");
        QCOMPARE(root->children()->at(1)->type(), "Null");
    }

    void isCollectionFollowsType() {
        // A default node with only its type set: isCollection reads the type string, not any
        // children.
        BAVPlistNode node;
        node.setType("Dictionary");
        QVERIFY(node.isCollection());
        node.setType("String");
        QVERIFY(!node.isCollection());
    }
};

// Nodes need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBAVPlistNode)
#include "tst_bavplistnode.moc"
