// What each kind of lamp is sent for a colour or a brightness, and that the simulated bridge, which
// refuses what real bridges refuse, takes it; and the colour temperatures white lamps are given.
#include "bridge/RZHueLight.h"
#include "model/ColorTemperature.h"
#include "model/LampColorWrite.h"
#include "platform/Color.h"
#include "support/BridgeFixture.h"

#include <QtTest>

#include <cmath>

// Registers SimLampKind with Qt's meta-type system, so it can be a column of the data tables below
// and be read back with QFETCH.
Q_DECLARE_METATYPE(SimLampKind)

class TestLampColorWrite : public QObject {
    Q_OBJECT
private slots:
    void lampsTakeWhatTheyCan_data();
    void lampsTakeWhatTheyCan();
    void miredsOfColors_data();
    void miredsOfColors();
    void miredsAcrossTheChart_data();
    void miredsAcrossTheChart();

private:
    // A bridge of one lamp of that kind, switched as asked, and that lamp as a read gives it.
    static void addLamp(BridgeFixture& bridge, SimLampKind kind, bool on);
};

// Puts lamp number 1 on the simulated bridge and sets its on state directly in the simulation, so
// the lamp starts in that state without any request from the code under test.
void TestLampColorWrite::addLamp(BridgeFixture& bridge, SimLampKind kind, bool on) {
    bridge.sim.addLight(QStringLiteral("Lamp"), 1, kind);
    bridge.sim.setLightState(1, QJsonObject{{"on", on}});
}

void TestLampColorWrite::lampsTakeWhatTheyCan_data() {
    QTest::addColumn<SimLampKind>("kind");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("color");
    QTest::addColumn<QJsonObject>("body");
    // Each lamp kind gets two rows: when the lamp is on, the body is exactly that kind's values;
    // when it is off, "on": true is added. For example, a white lamp that is off expects {"ct":
    // 250, "bri": 153, "on": true}.
    const auto colorRows = [](const char* lamp, SimLampKind kind, const QJsonObject& values) {
        QJsonObject switchedOn = values;
        switchedOn.insert("on", true);
        QTest::addRow("colour to a %s that is on", lamp) << kind << true << true << values;
        QTest::addRow("colour to a %s that is off switches it on", lamp) << kind << false << true << switchedOn;
    };
    // These are the numbers the test method's ColorWrite carries: hue, saturation and brightness
    // for a colour lamp, the 250 mireds and the brightness for a white lamp, and only the
    // brightness for a dimmable one.
    colorRows("colour lamp", SimLampKind::Color, {{"hue", 38220}, {"sat", 170}, {"bri", 153}});
    colorRows("white lamp", SimLampKind::ColorTemperature, {{"ct", 250}, {"bri", 153}});
    colorRows("dimmable lamp", SimLampKind::Dimmable, {{"bri", 153}});
    // Brightness 0 is sent as "bri" 0, not as switching off, and an off lamp is also switched on
    // for it.
    QTest::newRow("brightness to a lamp that is on") << SimLampKind::Color << true << false << QJsonObject{{"bri", 0}};
    QTest::newRow("brightness to a lamp that is off switches it on")
        << SimLampKind::ColorTemperature << false << false << QJsonObject{{"on", true}, {"bri", 0}};
}

void TestLampColorWrite::lampsTakeWhatTheyCan() {
    QFETCH(SimLampKind, kind);
    QFETCH(bool, on);
    QFETCH(bool, color);
    QFETCH(QJsonObject, body);
    BridgeFixture bridge(0);
    addLamp(bridge, kind, on);
    // The lamp at index 0 of the read is bridge lamp 1. Clearing the log next keeps the read's own
    // requests out of the count of exactly one below.
    const std::shared_ptr<RZHueLight> lamp = bridge.readLight(0);
    bridge.sim.clearRequests();

    if (color)
        writeLampColor(*lamp, ColorWrite{{38220, 170, 153}, 250});
    else
        writeLampBrightness(*lamp, 0);

    QVERIFY(bridge.waitForRequests(1));
    QCOMPARE(bridge.sim.requests().size(), 1);
    QCOMPARE(bridge.lastRequest().path, QStringLiteral("/api/%1/lights/1/state").arg(bridge.username));
    QCOMPARE(bridge.lastRequest().body.toObject(), body);
    QVERIFY2(lamp->writeSuccess(), qPrintable(lamp->writeMessage()));
    // Each sent field must now appear in the simulated lamp's state, which shows the simulator
    // accepted the write as well as received it.
    const QJsonObject state = bridge.sim.light(1).value("state").toObject();
    for (auto it = body.begin(); it != body.end(); ++it)
        QCOMPARE(state.value(it.key()), it.value());
}

void TestLampColorWrite::miredsOfColors_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<long>("mireds");
    QTest::addColumn<long>("within");
    // Grey and black are expected at white's 153 as well, so the level of a colour does not move
    // its mireds, only its tint does.
    QTest::newRow("white is daylight, the coolest") << QColor(255, 255, 255) << 153L << 2L;
    QTest::newRow("a grey has the tint of white") << QColor(128, 128, 128) << 153L << 2L;
    QTest::newRow("black has the tint of white") << QColor(0, 0, 0) << 153L << 2L;
    // These rows allow no tolerance at the two bounds, 153 and 500, so results beyond the range
    // are clamped to its ends.
    QTest::newRow("blue is beyond the coolest") << QColor(0, 0, 255) << 153L << 0L;
    QTest::newRow("orange is the warmest") << QColor(255, 128, 0) << 500L << 0L;
    QTest::newRow("red is the warmest") << QColor(255, 0, 0) << 500L << 0L;
    // A 2700 K and a 4000 K lamp as a screen shows them.
    QTest::newRow("warm white") << QColor(255, 169, 87) << 370L << 15L;
    QTest::newRow("neutral white") << QColor(255, 209, 163) << 250L << 15L;
}

void TestLampColorWrite::miredsOfColors() {
    QFETCH(QColor, color);
    QFETCH(long, mireds);
    QFETCH(long, within);
    // The QColor is rebuilt as a device RGB colour from its floating-point components, which is
    // the form ColorTemperature and colorWrite take.
    const long found = ColorTemperature::miredsOf(Color::deviceRGB(color.redF(), color.greenF(), color.blueF()));
    QVERIFY2(std::abs(found - mireds) <= within, qPrintable(QString::number(found)));
    // colorWrite must give exactly the mireds that miredsOf found, so a colour written to a lamp
    // uses this same conversion.
    QCOMPARE(colorWrite(Color::deviceRGB(color.redF(), color.greenF(), color.blueF())).mireds, found);
}

void TestLampColorWrite::miredsAcrossTheChart_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<long>("mireds");
    // Position 0 on the chart is 500 mireds and 1 is 153. The middle, 0.5, gives 500 − 0.5 × 347 =
    // 326.5, expected as 327. Positions outside 0..1 clamp to the ends, and NaN gives the middle.
    QTest::newRow("left edge is warm") << 0.0 << 500L;
    QTest::newRow("right edge is cool") << 1.0 << 153L;
    QTest::newRow("middle") << 0.5 << 327L;
    QTest::newRow("left of the chart") << -0.2 << 500L;
    QTest::newRow("right of the chart") << 1.5 << 153L;
    QTest::newRow("no width") << std::nan("") << 327L;
}

void TestLampColorWrite::miredsAcrossTheChart() {
    QFETCH(double, fraction);
    QFETCH(long, mireds);
    QCOMPARE(ColorTemperature::miredsAcrossChart(fraction), mireds);
}

QTEST_MAIN(TestLampColorWrite)
#include "tst_lampcolorwrite.moc"
