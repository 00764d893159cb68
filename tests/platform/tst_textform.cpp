/*
 * Tests textForm, which renders JSON values and absent or optional scalars as text. Lists are
 * written in parentheses with comma-separated entries, and maps in braces with "key = value;"
 * lines sorted by key. Each nesting level indents by four spaces, Booleans are written as 1 or 0,
 * and absent values as "(null)".
 */
#include "platform/TextForm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class TestTextForm : public QObject {
    Q_OBJECT
private slots:
    void jsonValues_data();
    void jsonValues();
    void absentValues();
    void numbers_data();
    void numbers();
};

void TestTextForm::jsonValues_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "(null)";
    QTest::newRow("text unchanged") << QJsonValue("a b") << "a b";
    QTest::newRow("whole number") << QJsonValue(254.0) << "254";
    QTest::newRow("fraction") << QJsonValue(0.4573) << "0.4573";
    QTest::newRow("empty list") << QJsonValue(QJsonArray()) << "(\n)";
    QTest::newRow("empty map") << QJsonValue(QJsonObject()) << "{\n}";
    // Entries are separated by ",\n", with no comma after the last one.
    QTest::newRow("list") << QJsonValue(QJsonArray{0.3, 1}) << "(\n    0.3,\n    1\n)";
    QTest::newRow("map keys ascending, Boolean as 1/0")
        << QJsonValue(QJsonObject{{"sat", 12}, {"on", true}, {"bri", 300}})
        << "{\n    bri = 300;\n    on = 1;\n    sat = 12;\n}";
    QTest::newRow("false in a map") << QJsonValue(QJsonObject{{"on", false}}) << "{\n    on = 0;\n}";
    // Text inside a map is quoted, while top-level text is written unchanged, as the "text
    // unchanged" row shows.
    QTest::newRow("quoted text in a map")
        << QJsonValue(QJsonObject{{"description", "link button not pressed"}, {"type", 101}})
        << "{\n    description = \"link button not pressed\";\n    type = 101;\n}";
    QTest::newRow("nested map") << QJsonValue(QJsonObject{{"body", QJsonObject{{"on", true}}}})
                                << "{\n    body = {\n        on = 1;\n    };\n}";
}

void TestTextForm::jsonValues() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(textForm(value), text);
}

void TestTextForm::absentValues() {
    // A null QString gives "(null)", but an empty one gives empty text.
    QCOMPARE(textForm(QString()), QStringLiteral("(null)"));
    QCOMPARE(textForm(QStringLiteral("")), QString(""));
    QCOMPARE(textForm(std::optional<double>()), QStringLiteral("(null)"));
    QCOMPARE(textForm(std::optional<qint64>()), QStringLiteral("(null)"));
    QCOMPARE(textForm(QUrl()), QStringLiteral("(null)"));
    QCOMPARE(textForm(QUrl("http://127.0.0.1:80/api/x")), QStringLiteral("http://127.0.0.1:80/api/x"));
}

void TestTextForm::numbers_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("bridge hue") << 65520.0 << "65520";
    // Numbers use the shortest text that reads back to the same double, so 0.1 prints as 0.1.
    QTest::newRow("shortest round trip") << 0.1 << "0.1";
    // The float 0.7, widened to double, is not the double 0.7, so its shortest round-trip text
    // needs all of these digits.
    QTest::newRow("single precision value") << double(0.7f) << "0.699999988079071";
}

void TestTextForm::numbers() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(textForm(std::optional<double>(number)), text);
}

QTEST_GUILESS_MAIN(TestTextForm)
#include "tst_textform.moc"
