/*
 * Tests keysInLampOrder and lampNumber. Keys that are whole decimal numbers come first in integer
 * order; the rest follow in text order. Ties between equal numbers also fall back to text order.
 * lampNumber only accepts a key made entirely of digits.
 */
#include "bridge/LampOrder.h"

#include <QTest>

class TestLampOrder : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void numbers_data();
    void numbers();
};

void TestLampOrder::order_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("numbers as integers") << QStringList{"10", "2", "1"} << QStringList{"1", "2", "10"};
    QTest::newRow("no numbers after numbers, in text order")
        << QStringList{"b", "3", "a", "12"} << QStringList{"3", "12", "a", "b"};
    // "01" and "1" both read as 1, so text order puts "01" first.
    QTest::newRow("equal numbers in text order") << QStringList{"1", "01", "2"} << QStringList{"01", "1", "2"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void TestLampOrder::order() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, ordered);
    QCOMPARE(keysInLampOrder(keys), ordered);
}

void TestLampOrder::numbers_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<qint64>>("number");
    QTest::newRow("decimal") << "10" << std::optional<qint64>(10);
    QTest::newRow("leading zero") << "007" << std::optional<qint64>(7);
    QTest::newRow("no number") << "abc" << std::optional<qint64>();
    // Trailing text makes the whole key non-numeric, rather than reading the leading 1.
    QTest::newRow("number with text after it") << "1a" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
}

void TestLampOrder::numbers() {
    QFETCH(QString, key);
    QFETCH(std::optional<qint64>, number);
    QCOMPARE(lampNumber(key), number);
}

QTEST_GUILESS_MAIN(TestLampOrder)
#include "tst_lamporder.moc"
