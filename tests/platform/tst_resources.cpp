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
class ResourcesTest : public QObject {
    Q_OBJECT
private slots:
    void namedImagesLoad_data();
    void namedImagesLoad();
    void missingImageIsNull();
    void doubleResolutionImageIsHalfSizeInPoints();
    void mainInterfaceFileIsCompiledIn();
    void hueSaturationChartHasHueAcrossSaturationUp_data();
    void hueSaturationChartHasHueAcrossSaturationUp();
    void colourTemperatureChartRunsWarmToCool();
    void compiledImagesAreWhatTheScriptRenders();
};

void ResourcesTest::namedImagesLoad_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"lamps_symbol", "lamps_symbol-white", "bulb", "bar", "bar2", "unreachable", "pref-connect-dot-off",
          "red-pref-connect-dot-off", "color-hs.tiff", "color-ct.tiff", "color-picker@2x.png", "bulb.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ResourcesTest::namedImagesLoad() {
    QFETCH(QString, name);
    QVERIFY(!Images::resourcePath(name).isEmpty());
    const QPixmap image = Images::image(name);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 0 && image.height() > 0);
}

void ResourcesTest::missingImageIsNull() {
    QTest::ignoreMessage(QtWarningMsg, "No image named no-such-image");
    QVERIFY(Images::image("no-such-image").isNull());
    QVERIFY(Images::resourcePath("").isEmpty());
}

void ResourcesTest::doubleResolutionImageIsHalfSizeInPoints() {
    const QPixmap marker = Images::image("color-picker@2x.png");
    QCOMPARE(marker.devicePixelRatio(), 2.0);
    QCOMPARE(marker.deviceIndependentSize(), QSizeF(marker.size()) / 2);
    QCOMPARE(Images::image("color-hs.tiff").devicePixelRatio(), 1.0);
}

void ResourcesTest::mainInterfaceFileIsCompiledIn() {
    QVERIFY(QFile(":/ui/MainMenu.ui").exists());
}

void ResourcesTest::hueSaturationChartHasHueAcrossSaturationUp_data() {
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::newRow("top left: full red") << 0.0 << 1.0 << 0.0 << 1.0;
    QTest::newRow("top middle: full cyan") << 0.5 << 1.0 << 0.5 << 1.0;
    QTest::newRow("middle third: half green") << 1.0 / 3 << 0.5 << 1.0 / 3 << 0.5;
    QTest::newRow("bottom: white") << 0.7 << 0.0 << -1.0 << 0.0;
}

// A click on the chart takes the colour of the pixel under the pointer, so the
// chart's pixels are the colours a click picks.
void ResourcesTest::hueSaturationChartHasHueAcrossSaturationUp() {
    QFETCH(double, across);
    QFETCH(double, up);
    QFETCH(double, hue);
    QFETCH(double, saturation);
    const QImage chart = Images::image("color-hs.tiff").toImage();
    const int x = qMin(int(across * chart.width()), chart.width() - 1);
    const int y = qMin(int((1 - up) * chart.height()), chart.height() - 1);
    const QColor colour = chart.pixelColor(x, y);
    const double tolerance = 0.03;
    if (hue >= 0)
        QVERIFY2(qAbs(colour.hsvHueF() - hue) < tolerance, qPrintable(colour.name()));
    QVERIFY2(qAbs(colour.hsvSaturationF() - saturation) < tolerance, qPrintable(colour.name()));
    QCOMPARE(colour.valueF(), 1.0f);
}

void ResourcesTest::colourTemperatureChartRunsWarmToCool() {
    const QImage chart = Images::image("color-ct.tiff").toImage();
    const int y = chart.height() / 2;
    int previousWarmth = 256;
    for (int x = 0; x < chart.width(); x += 10) {
        const QColor colour = chart.pixelColor(x, y);
        const int warmth = colour.red() - colour.blue();
        QVERIFY2(warmth <= previousWarmth, qPrintable(QStringLiteral("column %1").arg(x)));
        previousWarmth = warmth;
    }
    QVERIFY(chart.pixelColor(0, y).red() - chart.pixelColor(0, y).blue() > 150);
    QVERIFY(chart.pixelColor(chart.width() - 1, y).blue() >= chart.pixelColor(chart.width() - 1, y).red());
}

void ResourcesTest::compiledImagesAreWhatTheScriptRenders() {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir out;
    QProcess render;
    render.start(python, {LUMETTA_SOURCE_DIR "/scripts/render-images", "--images", out.path()});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QStringList rendered = QDir(out.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(rendered, QDir(":/images").entryList(QDir::Files, QDir::Name));
    for (const QString& name : rendered) {
        const QImage fresh = QImage(out.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage compiled = QImage(":/images/" + name).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(fresh == compiled, qPrintable(name));
    }
}

QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
