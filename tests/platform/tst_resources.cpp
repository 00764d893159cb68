/*
 * Checks the images the application loads by name from compiled-in resources. Each listed name
 * resolves to a path and loads to a non-empty pixmap. An unknown name yields a null pixmap and a
 * warning, and an @2x file loads at device pixel ratio 2. The colour charts' pixels are sampled
 * for hue, saturation and warmth. Finally, python3 reruns the rendering script, and its PNGs must
 * match the compiled ones by name and pixel.
 */
#include "platform/Images.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Every image the application asks for by name is compiled in, readable, and
// drawn by scripts/render-images.
class TestResources : public QObject {
    Q_OBJECT
private slots:
    void namedImagesLoad_data();
    void namedImagesLoad();
    void missingImageIsNull();
    void doubleResolutionImageIsHalfSizeInPoints();
    void mainInterfaceFileIsCompiledIn();
    void hueSaturationChartHasHueAcrossSaturationUp_data();
    void hueSaturationChartHasHueAcrossSaturationUp();
    void colorTemperatureChartRunsWarmToCool();
    void compiledImagesAreWhatTheScriptRenders();
};

void TestResources::namedImagesLoad_data() {
    QTest::addColumn<QString>("name");
    // Names are listed both bare and with a file extension, so lookup is checked in both forms.
    for (const char* name :
         {"lamps_symbol", "lamps_symbol-white", "bulb", "bar", "bar2", "unreachable", "pref-connect-dot-off",
          "red-pref-connect-dot-off", "color-hs.tiff", "color-ct.tiff", "color-picker@2x.png", "bulb.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::namedImagesLoad() {
    QFETCH(QString, name);
    QVERIFY(!Images::resourcePath(name).isEmpty());
    const QPixmap image = Images::image(name);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 0 && image.height() > 0);
}

void TestResources::missingImageIsNull() {
    // ignoreMessage also requires the warning: if it is not emitted, the test fails.
    QTest::ignoreMessage(QtWarningMsg, "No image named no-such-image");
    QVERIFY(Images::image("no-such-image").isNull());
    QVERIFY(Images::resourcePath("").isEmpty());
}

void TestResources::doubleResolutionImageIsHalfSizeInPoints() {
    const QPixmap marker = Images::image("color-picker@2x.png");
    QCOMPARE(marker.devicePixelRatio(), 2.0);
    // Points are pixels divided by the ratio; for example, 40×40 pixels give 20×20 points.
    QCOMPARE(marker.deviceIndependentSize(), QSizeF(marker.size()) / 2);
    // A name without @2x stays at ratio 1.
    QCOMPARE(Images::image("color-hs.tiff").devicePixelRatio(), 1.0);
}

void TestResources::mainInterfaceFileIsCompiledIn() {
    QVERIFY(QFile(":/ui/MainMenu.ui").exists());
}

void TestResources::hueSaturationChartHasHueAcrossSaturationUp_data() {
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::newRow("top left: full red") << 0.0 << 1.0 << 0.0 << 1.0;
    QTest::newRow("top middle: full cyan") << 0.5 << 1.0 << 0.5 << 1.0;
    QTest::newRow("middle third: half green") << 1.0 / 3 << 0.5 << 1.0 / 3 << 0.5;
    // Hue -1 means the hue is not checked, because white has no defined hue and QColor reports -1
    // for it.
    QTest::newRow("bottom: white") << 0.7 << 0.0 << -1.0 << 0.0;
}

// A click on the chart takes the colour of the pixel under the pointer, so the
// chart's pixels are the colours a click picks.
void TestResources::hueSaturationChartHasHueAcrossSaturationUp() {
    QFETCH(double, across);
    QFETCH(double, up);
    QFETCH(double, hue);
    QFETCH(double, saturation);
    const QImage chart = Images::image("color-hs.tiff").toImage();
    // "up" runs from the bottom, so row = (1 - up) × height. For a 300-pixel-high chart, up 0.5
    // gives row 150, and up 0 gives 300, clamped to 299; across 1.0 is clamped the same way.
    const int x = qMin(int(across * chart.width()), chart.width() - 1);
    const int y = qMin(int((1 - up) * chart.height()), chart.height() - 1);
    const QColor color = chart.pixelColor(x, y);
    const double tolerance = 0.03;
    if (hue >= 0)
        QVERIFY2(qAbs(color.hsvHueF() - hue) < tolerance, qPrintable(color.name()));
    QVERIFY2(qAbs(color.hsvSaturationF() - saturation) < tolerance, qPrintable(color.name()));
    // Every sampled pixel must be at full value.
    QCOMPARE(color.valueF(), 1.0f);
}

void TestResources::colorTemperatureChartRunsWarmToCool() {
    const QImage chart = Images::image("color-ct.tiff").toImage();
    const int y = chart.height() / 2;
    // Starts above the largest possible red minus blue (255), so the first column always passes.
    int previousWarmth = 256;
    // Every tenth column of the middle row is sampled; warmth may stay level or fall but never
    // rise.
    for (int x = 0; x < chart.width(); x += 10) {
        const QColor color = chart.pixelColor(x, y);
        const int warmth = color.red() - color.blue();
        QVERIFY2(warmth <= previousWarmth, qPrintable(QStringLiteral("column %1").arg(x)));
        previousWarmth = warmth;
    }
    // The left end must be strongly warm, with red more than 150 above blue; the right end must
    // have blue at least equal to red.
    QVERIFY(chart.pixelColor(0, y).red() - chart.pixelColor(0, y).blue() > 150);
    QVERIFY(chart.pixelColor(chart.width() - 1, y).blue() >= chart.pixelColor(chart.width() - 1, y).red());
}

void TestResources::compiledImagesAreWhatTheScriptRenders() {
    const QString python = QStandardPaths::findExecutable("python3");
    // Skipped rather than failed when the interpreter is absent.
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir out;
    QProcess render;
    render.start(python, {LUMETTA_SOURCE_DIR "/scripts/render-images", "--images", out.path()});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QStringList rendered = QDir(out.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    // Equality means :/images holds exactly the PNGs the script writes, no more and no fewer, with
    // both lists sorted by name.
    QCOMPARE(rendered, QDir(":/images").entryList(QDir::Files, QDir::Name));
    for (const QString& name : rendered) {
        // Converting both images to one format makes the comparison depend only on pixels, not on
        // how each file was stored.
        const QImage fresh = QImage(out.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage compiled = QImage(":/images/" + name).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(fresh == compiled, qPrintable(name));
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
