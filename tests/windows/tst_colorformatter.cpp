/*
 * Checks the ColorFormatter free functions against fixed expected strings. `digits` checks the
 * three digit helpers one value at a time. `representations` builds a colour from table rows and
 * runs it through the formatter that `representationsByName` finds for each row's name.
 * `representationsByName` is the single place that maps a row's name to a formatter, so each new
 * formatter needs an entry there and rows that use its name.
 */
#include "platform/Color.h"
#include "windows/ColorFormatter.h"

#include <QtTest>

using namespace ColorFormatter;

namespace {

using Representation = QString (*)(const Color&);

// The table is a function-local static, so it is built once on first use and shared by every row.
const QHash<QString, Representation>& representationsByName() {
    static const QHash<QString, Representation> all{
        {"rgb", colorToRGBRepresentation},
        {"hex", colorToHEXRepresentation},
        {"hex without hash", colorToHEXWithoutHashRepresentation},
        {"UIColor", colorToUIColorRepresentation},
        {"NSColor", colorToNSColorRepresentation},
        {"MonoTouch", colorToMonoTouchRepresentation},
        {"hue", colorToHueRepresentation},
        {"saturation", colorToSaturationRepresentation},
        {"brightness", colorToBrightnessRepresentation},
        {"cmyk", colorToCMYKRepresentation},
    };
    return all;
}

} // namespace

class TestColorFormatter : public QObject {
    Q_OBJECT
private slots:
    void digits_data();
    void digits();
    void representations_data();
    void representations();
};

// Per the rows, `decimalPart` rounds to `precision` fractional digits. The string forms always use
// three fractional digits in decimal, and the hex of that number padded to at least two digits.
void TestColorFormatter::digits_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<qulonglong>("part");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::newRow("0") << 0.0f << 3 << 0ULL << "000"
                       << "00";
    QTest::newRow("1.0 scaled") << float(1.0 * 0.255) << 3 << 255ULL << "255"
                                << "ff";
    // float(0.1275) is stored just below 0.1275, so three digits give 127, not 128.
    QTest::newRow("0.5 scaled falls down") << float(0.5 * 0.255) << 3 << 127ULL << "127"
                                           << "7f";
    QTest::newRow("0.25 scaled") << float(0.25 * 0.255) << 3 << 64ULL << "064"
                                 << "40";
    QTest::newRow("0.2 scaled") << float(0.2 * 0.255) << 3 << 51ULL << "051"
                                << "33";
    // 0.125 at two digits rounds up to 13, while the strings keep three digits: "125", hex 7d.
    QTest::newRow("a half goes up") << 0.125f << 2 << 13ULL << "125"
                                    << "7d";
    // For 2.71828 only the fraction counts: two digits give 72, three give 718, which is 2ce in
    // hex.
    QTest::newRow("integer part dropped") << 2.71828f << 2 << 72ULL << "718"
                                          << "2ce";
    QTest::newRow("negative gives 0") << -0.3f << 3 << 0ULL << "000"
                                      << "00";
}

void TestColorFormatter::digits() {
    QFETCH(float, value);
    QFETCH(int, precision);
    QFETCH(qulonglong, part);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);
    QCOMPARE(decimalPart(value, precision), part);
    QCOMPARE(floatToStringWithDecimal(value), decimal);
    QCOMPARE(floatToStringWithHex(value), hex);
}

void TestColorFormatter::representations_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<QString>("representation");
    QTest::addColumn<QString>("text");
    const auto add = [](const char* name, double red, double green, double blue, const char* representation,
                        const QString& text) {
        // Rows are named like "red rgb"; the pair of colour name and representation keeps each row
        // name unique.
        QTest::addRow("%s %s", name, representation) << red << green << blue << representation << text;
    };
    add("red", 1, 0, 0, "rgb", "rgb(255, 000, 000)");
    add("red", 1, 0, 0, "hex", "#ff0000");
    add("red", 1, 0, 0, "hex without hash", "ff0000");
    // Every colour is built with alpha 0.3, yet the expected texts print alpha:1.0f.
    add("red", 1, 0, 0, "UIColor", "[UIColor colorWithRed:1.00f green:0.00f blue:0.00f alpha:1.0f];");
    add("red", 1, 0, 0, "NSColor", "[NSColor colorWithCalibratedRed:1.00f green:0.00f blue:0.00f alpha:1.0f];");
    add("red", 1, 0, 0, "MonoTouch", "new UIColor(red:1.00f, green:0.00f, blue:0.00f, alpha:1.0f);");
    add("red", 1, 0, 0, "hue", "0°");
    add("red", 1, 0, 0, "saturation", "100%");
    add("red", 1, 0, 0, "brightness", "100%");
    add("red", 1, 0, 0, "cmyk", "cmyk(000, 255, 255, 000)");
    add("mid grey", 0.5, 0.5, 0.5, "rgb", "rgb(127, 127, 127)");
    add("mid grey", 0.5, 0.5, 0.5, "hex", "#7f7f7f");
    // With red, green and blue all equal, UIColor expects the white form. The "nearly grey" row
    // below differs only in blue, at 0.2500001, and expects the full red, green and blue form.
    add("mid grey", 0.5, 0.5, 0.5, "UIColor", "[UIColor colorWithWhite:0.50f alpha:1.0f];");
    add("mid grey", 0.5, 0.5, 0.5, "NSColor",
        "[NSColor colorWithCalibratedRed:0.50f green:0.50f blue:0.50f alpha:1.0f];");
    add("mid grey", 0.5, 0.5, 0.5, "cmyk", "cmyk(000, 000, 000, 127)");
    // Saturation and brightness print at least two digits: 0 gives "00%", 0.05 gives "05%".
    add("white", 1, 1, 1, "saturation", "00%");
    add("white", 1, 1, 1, "brightness", "100%");
    add("hue 0.5", 0, 1, 1, "hue", "180°");
    add("saturation 0.05", 1, 0.95, 0.95, "saturation", "05%");
    add("nearly grey", 0.25, 0.25, 0.2500001, "UIColor",
        "[UIColor colorWithRed:0.25f green:0.25f blue:0.25f alpha:1.0f];");
    add("33 66 99", 0.2, 0.4, 0.6, "rgb", "rgb(051, 102, 153)");
    add("33 66 99", 0.2, 0.4, 0.6, "hex", "#336699");
    add("33 66 99", 0.2, 0.4, 0.6, "MonoTouch", "new UIColor(red:0.20f, green:0.40f, blue:0.60f, alpha:1.0f);");
}

void TestColorFormatter::representations() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(QString, representation);
    QFETCH(QString, text);
    // A name missing from the table would make `value` return a null function pointer, so this
    // check comes before the call.
    QVERIFY(representationsByName().contains(representation));
    QCOMPARE(representationsByName().value(representation)(Color::calibratedRGB(red, green, blue, 0.3)), text);
}

QTEST_MAIN(TestColorFormatter)
#include "tst_colorformatter.moc"
