/*
 * Tests Color: the conversion between RGB and hue, saturation and brightness in both directions,
 * how hue wraps, how components are clamped when a colour is made, device CMYK inks, and the
 * conversion to and from QColor. Each _data function feeds a table to the slot of the same name.
 */
#include "platform/Color.h"
#include "platform/QColorConversion.h"

#include <QtTest>

#include <limits>

class TestColor : public QObject {
    Q_OBJECT
private slots:
    void hueSaturationBrightness_data();
    void hueSaturationBrightness();
    void hueOfOneIsRed();
    void componentsAreClampedWhenMade_data();
    void componentsAreClampedWhenMade();
    void deviceCMYK_data();
    void deviceCMYK();
    void panelColorsKeepTheirEightBitValues();
};

void TestColor::hueSaturationBrightness_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("brightness");
    // Hue is a fraction of a full turn, so green is 1/3 and blue is 2/3.
    QTest::newRow("red") << 1.0 << 0.0 << 0.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("green") << 0.0 << 1.0 << 0.0 << 1.0 / 3 << 1.0 << 1.0;
    QTest::newRow("blue") << 0.0 << 0.0 << 1.0 << 2.0 / 3 << 1.0 << 1.0;
    QTest::newRow("cyan") << 0.0 << 1.0 << 1.0 << 0.5 << 1.0 << 1.0;
    // With red largest, hue is (green - blue) / spread / 6 = -0.006 / 6 = -0.001, which wraps to
    // 0.999 instead of going negative.
    QTest::newRow("past magenta wraps below 1") << 1.0 << 0.0 << 0.006 << 0.999 << 1.0 << 1.0;
    // The components are 0x33, 0x66 and 0x99 over 255. Brightness is the largest, 0.6. Saturation
    // is (0.6 - 0.2) / 0.6 = 2/3. Hue with blue largest is (4 + (0.2 - 0.4) / 0.4) / 6 = 3.5 / 6 =
    // 7/12.
    QTest::newRow("336699") << 0.2 << 0.4 << 0.6 << 7.0 / 12 << 2.0 / 3 << 0.6;
    // With no spread between components the hue has no direction, and 0 is expected.
    QTest::newRow("grey has hue 0") << 0.5 << 0.5 << 0.5 << 0.0 << 0.0 << 0.5;
    QTest::newRow("black") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("white") << 1.0 << 1.0 << 1.0 << 0.0 << 0.0 << 1.0;
}

void TestColor::hueSaturationBrightness() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(double, hue);
    QFETCH(double, saturation);
    QFETCH(double, brightness);
    const Color color = Color::deviceRGB(red, green, blue);
    // Hue and saturation come out of divisions, so they are compared within 1e-12; the failure
    // message prints 17 significant digits.
    QVERIFY2(std::abs(color.hue() - hue) < 1e-12, qPrintable(QString::number(color.hue(), 'g', 17)));
    QVERIFY2(std::abs(color.saturation() - saturation) < 1e-12, qPrintable(QString::number(color.saturation())));
    // Brightness is compared exactly, since the rows expect it to equal the largest component.
    QCOMPARE(color.brightness(), brightness);

    // And back: the same components from hue, saturation and brightness.
    const Color made = Color::calibratedHSB(hue, saturation, brightness);
    QCOMPARE(made.space(), Color::Space::CalibratedRGB);
    QVERIFY2(std::abs(made.red() - red) < 1e-12, qPrintable(QString::number(made.red(), 'g', 17)));
    QVERIFY2(std::abs(made.green() - green) < 1e-12, qPrintable(QString::number(made.green(), 'g', 17)));
    QVERIFY2(std::abs(made.blue() - blue) < 1e-12, qPrintable(QString::number(made.blue(), 'g', 17)));
}

void TestColor::hueOfOneIsRed() {
    // Hue 1 must equal hue 0. Hue 2 and hue -1 wrap the same way, and saturation 1.5 and
    // brightness 3.0 act as 1, so all three calls give full red.
    QCOMPARE(Color::calibratedHSB(1.0, 1.0, 1.0), Color::calibratedRGB(1, 0, 0));
    QCOMPARE(Color::calibratedHSB(2.0, 1.5, 3.0), Color::calibratedRGB(1, 0, 0));
    QCOMPARE(Color::calibratedHSB(-1.0, 1.0, 1.0), Color::calibratedRGB(1, 0, 0));
}

void TestColor::componentsAreClampedWhenMade_data() {
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("kept");
    QTest::newRow("inside") << 0.25 << 0.25;
    QTest::newRow("below 0") << -0.2 << 0.0;
    QTest::newRow("above 1") << 1.5 << 1.0;
    // Infinity clamps to the top of the range, while NaN ends up at 0.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void TestColor::componentsAreClampedWhenMade() {
    QFETCH(double, given);
    QFETCH(double, kept);
    // The four-argument deviceRGB also sets alpha, so one row checks the clamping of all four
    // components.
    const Color device = Color::deviceRGB(given, given, given, given);
    const Color calibrated = Color::calibratedRGB(given, 0, 0);
    QCOMPARE(device.red(), kept);
    QCOMPARE(device.green(), kept);
    QCOMPARE(device.blue(), kept);
    QCOMPARE(device.alpha(), kept);
    QCOMPARE(calibrated.red(), kept);
    QCOMPARE(device.space(), Color::Space::DeviceRGB);
    QCOMPARE(calibrated.space(), Color::Space::CalibratedRGB);
}

void TestColor::deviceCMYK_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<QList<double>>("cmyk");
    QTest::newRow("red") << 1.0 << 0.0 << 0.0 << QList<double>{0, 1, 1, 0};
    // The rows fit black = 1 - largest component and ink = (1 - component - black) / (1 - black).
    // For dark orange, black is 0.5, magenta is (1 - 0.25 - 0.5) / 0.5 = 0.5 and yellow is 1. For
    // pure black, where that quotient would divide by zero, the expected inks are 0.
    QTest::newRow("grey is black ink only") << 0.5 << 0.5 << 0.5 << QList<double>{0, 0, 0, 0.5};
    QTest::newRow("dark orange") << 0.5 << 0.25 << 0.0 << QList<double>{0, 0.5, 1, 0.5};
    QTest::newRow("black") << 0.0 << 0.0 << 0.0 << QList<double>{0, 0, 0, 1};
    QTest::newRow("white") << 1.0 << 1.0 << 1.0 << QList<double>{0, 0, 0, 0};
}

void TestColor::deviceCMYK() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(QList<double>, cmyk);
    const Color::CMYK inks = Color::deviceRGB(red, green, blue).deviceCMYK();
    // Putting the four inks in one list compares them all exactly in a single QCOMPARE.
    QCOMPARE((QList<double>{inks.cyan, inks.magenta, inks.yellow, inks.black}), cmyk);
}

// The panel hands over 16-bit QColors; a colour picked as 8-bit values must arrive as exactly
// those values over 255, or the bridge numbers of a picked colour would drift.
void TestColor::panelColorsKeepTheirEightBitValues() {
    const Color picked = colorFromQColor(QColor(0x33, 0x80, 0xFF));
    // Equality is exact: 0x33 / 255.0 must come out bit for bit, not merely close.
    QCOMPARE(picked.red(), 0x33 / 255.0);
    QCOMPARE(picked.green(), 0x80 / 255.0);
    QCOMPARE(picked.blue(), 1.0);
    QCOMPARE(picked.space(), Color::Space::CalibratedRGB);
    // Pure green made from HSV must still give exactly 1.0 for green.
    QCOMPARE(colorFromQColor(QColor::fromHsv(120, 255, 255)).green(), 1.0);
    // An invalid QColor converts to a default-constructed Color.
    QCOMPARE(colorFromQColor(QColor()), Color());
    // Converting back must return the same 8-bit values that were picked.
    QCOMPARE(toQColor(picked), QColor(0x33, 0x80, 0xFF));
}

QTEST_MAIN(TestColor)
#include "tst_color.moc"
