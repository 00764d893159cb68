/*
 * Checks the parsers that turn typed text into colours. colorFromHexText skips leading blanks, one
 * optional # and one optional 0x or 0X, reads hex digits up to the first other character, and
 * keeps the low 24 bits as red, green and blue. Text it cannot read gives black, always in device
 * RGB with alpha 1. decimalValue reads a leading decimal number in the manner of strtod, but
 * without infinity words or hex. colorFromRGBTexts reads three such numbers, clamps each to 0–255
 * and divides it by 255.
 */
#include "model/BridgeColor.h"
#include "model/ColorText.h"

#include <QtTest>

#include <limits>

class TestColorText : public QObject {
    Q_OBJECT
private slots:
    void hexText_data();
    void hexText();
    void hexTextGivesTheWorkedBridgeValues();
    void decimalNumber_data();
    void decimalNumber();
    void rgbTexts_data();
    void rgbTexts();
};

void TestColorText::hexText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rgb");
    QTest::newRow("six digits") << "336699" << 0x336699;
    QTest::newRow("leading #") << "#336699" << 0x336699;
    QTest::newRow("0x") << "0x336699" << 0x336699;
    QTest::newRow("0X after #") << "#0X336699" << 0x336699;
    QTest::newRow("lower case") << "ff8000" << 0xFF8000;
    QTest::newRow("leading blanks") << " \t336699" << 0x336699;
    QTest::newRow("digits up to the first other character") << "336699zz" << 0x336699;
    QTest::newRow("12 then letters") << "12zz" << 0x12;
    // Fewer than six digits are not padded on the right: FF is the low byte, so it gives red 0,
    // green 0, blue 1.
    QTest::newRow("FF is pure blue") << "FF" << 0xFF;
    QTest::newRow("FFF") << "FFF" << 0xFFF;
    QTest::newRow("bits above 24 ignored") << "AB336699" << 0x336699;
    // Nine hex digits exceed 32 bits, so the value saturates at FFFFFFFF, and its low 24 bits give
    // white. Leading zeros, in the next row, do not count toward that limit.
    QTest::newRow("too large for 32 bits is FFFFFFFF") << "123456789" << 0xFFFFFF;
    QTest::newRow("leading zeros are no overflow") << "0000000000336699" << 0x336699;
    QTest::newRow("letters only") << "zzzz" << 0;
    QTest::newRow("# only") << "#" << 0;
    QTest::newRow("0x only") << "0x" << 0;
    // Only one # is skipped, and only before any blank, so these rows stop at a non-digit and give
    // black.
    QTest::newRow("second # is no digit") << "##336699" << 0;
    QTest::newRow("# after a blank is no digit") << " #336699" << 0;
    QTest::newRow("no sign") << "-FF" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("nothing typed yet") << QString() << 0;
}

void TestColorText::hexText() {
    QFETCH(QString, text);
    QFETCH(int, rgb);
    const Color color = colorFromHexText(text);
    // The expected colour splits rgb into bytes: 0x336699 gives 0x33/255, 0x66/255 and 0x99/255.
    QCOMPARE(color, Color::deviceRGB(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0));
    QCOMPARE(color.space(), Color::Space::DeviceRGB);
    QCOMPARE(color.alpha(), 1.0);
}

void TestColorText::hexTextGivesTheWorkedBridgeValues() {
    // Ties the parser to the 336699 row of TestBridgeColor. Untyped text ends as BridgeColor{0, 0,
    // 0}.
    QCOMPARE(bridgeColor(colorFromHexText("#336699")), (BridgeColor{38220, 170, 153}));
    QCOMPARE(bridgeColor(colorFromHexText(QString())), (BridgeColor{0, 0, 0}));
}

void TestColorText::decimalNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "255" << 255.0;
    QTest::newRow("fraction") << "127.5" << 127.5;
    QTest::newRow("fraction without whole part") << ".5" << 0.5;
    QTest::newRow("point without fraction") << "12." << 12.0;
    QTest::newRow("leading blanks") << "  \n 12" << 12.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("exponent") << "1e2" << 100.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // An e with no digits after it is not part of the number, so reading stops before it and gives
    // 3.
    QTest::newRow("exponent without digits is left") << "3e" << 3.0;
    QTest::newRow("trailing text") << "3.5abc" << 3.5;
    QTest::newRow("comma ends the number") << "1,5" << 1.0;
    QTest::newRow("text") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("sign then blank") << "- 5" << 0.0;
    QTest::newRow("no infinity word") << "inf" << 0.0;
    QTest::newRow("no hexadecimal") << "0x1A" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("nothing typed yet") << QString() << 0.0;
    // Overflow gives infinity and underflow gives 0, rather than an error value.
    QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::infinity();
    QTest::newRow("too small") << "1e-999" << 0.0;
}

void TestColorText::decimalNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(decimalValue(text), value);
}

void TestColorText::rgbTexts_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("components");
    QTest::newRow("red") << QStringList{"255", "0", "0"} << QList<double>{1, 0, 0};
    // 127.5 / 255 = 0.5 and 51 / 255 = 0.2, while 0.255 stays a fraction of 255 and is not taken
    // as a ready-made component.
    QTest::newRow("fractions") << QStringList{"127.5", "51", "0.255"} << QList<double>{0.5, 0.2, 0.255 / 255};
    QTest::newRow("negative counts as 0") << QStringList{"-5", "0", "0"} << QList<double>{0, 0, 0};
    // 1e999 parses to infinity and is clamped to 255 like 300, giving component 1.
    QTest::newRow("above 255 counts as 255") << QStringList{"300", "1e999", "255.5"} << QList<double>{1, 1, 1};
    QTest::newRow("text counts as 0") << QStringList{"abc", "", "12"} << QList<double>{0, 0, 12 / 255.0};
}

void TestColorText::rgbTexts() {
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, components);
    // Every row supplies exactly three texts and three components.
    const Color color = colorFromRGBTexts(texts[0], texts[1], texts[2]);
    QCOMPARE(color, Color::deviceRGB(components[0], components[1], components[2]));
}

QTEST_MAIN(TestColorText)
#include "tst_colortext.moc"
