/*
 * Checks two free functions: bridgeRound, which turns a double into a long, and bridgeColor, which
 * turns a Color into hue, saturation and brightness. Each row gives a device RGB colour and the
 * three values it must produce. A calibratedRGB colour with the same components and a fourth
 * argument of 0.0 must produce the same BridgeColor.
 */
#include "model/BridgeColor.h"
#include "platform/Color.h"

#include <QtTest>

class TestBridgeColor : public QObject {
    Q_OBJECT
private slots:
    void roundingNarrowsThenRoundsHalvesAway_data();
    void roundingNarrowsThenRoundsHalvesAway();
    void colorValues_data();
    void colorValues();
};

// The rows require the value to be narrowed before rounding. 0.49 gives 0, but 0.49999999999 must
// give 1, so the narrowed value has to reach 0.5. Halves then go away from zero: 2.5 gives 3 and
// -0.5 gives -1.
void TestBridgeColor::roundingNarrowsThenRoundsHalvesAway_data() {
    QTest::addColumn<double>("product");
    QTest::addColumn<long>("rounded");
    QTest::newRow("slider at 127.5") << 127.5 << 128L;
    QTest::newRow("half away from zero, not to even") << 2.5 << 3L;
    QTest::newRow("negative half") << -0.5 << -1L;
    QTest::newRow("just below a half") << 0.49 << 0L;
    QTest::newRow("narrowing lifts to a half") << 0.49999999999 << 1L;
    QTest::newRow("zero") << 0.0 << 0L;
    QTest::newRow("full slider") << 255.0 << 255L;
}

void TestBridgeColor::roundingNarrowsThenRoundsHalvesAway() {
    QFETCH(double, product);
    QFETCH(long, rounded);
    QCOMPARE(bridgeRound(product), rounded);
}

void TestBridgeColor::colorValues_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<long>("hue");
    QTest::addColumn<long>("saturation");
    QTest::addColumn<long>("brightness");
    // The expected hues are multiples of 182, which is 65520 / 360. 336699 sits at 210 degrees and
    // expects 210 × 182 = 38220. FF8000 sits at about 30.1 degrees and expects 30 × 182 = 5460. A
    // hue of 0.999 expects the top value 65520.
    QTest::newRow("FF0000") << 1.0 << 0.0 << 0.0 << 0L << 255L << 255L;
    QTest::newRow("00FF00") << 0.0 << 1.0 << 0.0 << 21840L << 255L << 255L;
    QTest::newRow("0000FF") << 0.0 << 0.0 << 1.0 << 43680L << 255L << 255L;
    QTest::newRow("FF8000") << 1.0 << 0x80 / 255.0 << 0.0 << 5460L << 255L << 255L;
    // Saturation is (max − min) / max: (0.6 − 0.2) / 0.6 × 255 = 170. Brightness is the largest
    // component: 0.6 × 255 = 153.
    QTest::newRow("336699") << 0x33 / 255.0 << 0x66 / 255.0 << 0x99 / 255.0 << 38220L << 170L << 153L;
    QTest::newRow("00 00 80") << 0.0 << 0.0 << 0x80 / 255.0 << 43680L << 255L << 128L;
    // Brightness 0.5 × 255 = 127.5 becomes 128, the "slider at 127.5" case of the rounding test.
    QTest::newRow("half brightness") << 0.5 << 0.25 << 0.0 << 5460L << 255L << 128L;
    QTest::newRow("hue 0.999 is 65520, not 65535") << 1.0 << 0.0 << 0.006 << 65520L << 255L << 255L;
    // With equal components there is no hue, so grey, black and white all expect hue 0 and
    // saturation 0.
    QTest::newRow("grey 808080") << 0x80 / 255.0 << 0x80 / 255.0 << 0x80 / 255.0 << 0L << 0L << 128L;
    QTest::newRow("black") << 0.0 << 0.0 << 0.0 << 0L << 0L << 0L;
    QTest::newRow("white") << 1.0 << 1.0 << 1.0 << 0L << 0L << 255L;
}

void TestBridgeColor::colorValues() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(long, hue);
    QFETCH(long, saturation);
    QFETCH(long, brightness);
    const BridgeColor device = bridgeColor(Color::deviceRGB(red, green, blue));
    QCOMPARE(device.hue, hue);
    QCOMPARE(device.saturation, saturation);
    QCOMPARE(device.brightness, brightness);
    QCOMPARE(bridgeColor(Color::calibratedRGB(red, green, blue, 0.0)), device);
}

QTEST_MAIN(TestBridgeColor)
#include "tst_bridgecolor.moc"
