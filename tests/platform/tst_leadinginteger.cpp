/*
 * Checks leadingInteger, which reads the integer at the start of a text into a qint64. Each row of
 * values_data pairs a text with the value it must give, and values compares one row at a time.
 */
#include "platform/LeadingInteger.h"

#include <QTest>

#include <limits>

class TestLeadingInteger : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "3" << qint64(3);
        QTest::newRow("letters after the digits") << "3x" << qint64(3);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        // Spaces, tabs and newlines before the number are skipped, but the row "- 3" below shows
        // that no blank may stand between the sign and its digits.
        QTest::newRow("white space first") << " \t\n12" << qint64(12);
        QTest::newRow("minus") << "-2" << qint64(-2);
        QTest::newRow("plus") << "+4" << qint64(4);
        // Reading stops at the first character that is not a digit, so the fraction is dropped,
        // not rounded: 2.9 gives 2.
        QTest::newRow("fraction cut off") << "2.9" << qint64(2);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("null") << QString() << qint64(0);
        QTest::newRow("a word") << "All" << qint64(0);
        QTest::newRow("absent value") << "(null)" << qint64(0);
        QTest::newRow("sign alone") << "-" << qint64(0);
        QTest::newRow("blank between sign and digits") << "- 3" << qint64(0);
        // Only ASCII digits count, so a digit from another script gives 0, as any word does.
        QTest::newRow("Arabic-Indic digits are no digits") << QString::fromUtf8("\u0663") << qint64(0);
        QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // Overflow clamps instead of wrapping: twenty nines exceed 9223372036854775807 and give
        // that largest value, and the last row clamps to the smallest value the same way.
        QTest::newRow("beyond the largest") << "99999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
        QTest::newRow("beyond the smallest") << "-9223372036854775809" << std::numeric_limits<qint64>::min();
    }
    void values() {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(leadingInteger(text), value);
    }
};

// Runs without an application object, since these checks need none.
QTEST_APPLESS_MAIN(TestLeadingInteger)
#include "tst_leadinginteger.moc"
