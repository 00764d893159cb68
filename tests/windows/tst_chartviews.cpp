// The colour charts inside the menu: what a click writes to which lamps, the colour it samples,
// and where the marker goes. Runs offscreen and a second time on a real X server
// (tst_chartviews.cmake), where the clicks come from the X server and the sample from its screen.
#include "model/BridgeColor.h"
#include "model/RZLumettaGroup.h"
#include "platform/Images.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Screen.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "windows/ColorPicker.h"
#include "windows/DotView.h"
#include "windows/DotView2.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The two colour charts that each data row runs on: DotView for hue and saturation, DotView2 for
// colour temperature.
enum class Chart { HueSaturation, ColorTemperature };
// Registered so that Chart and BridgeColor can serve as QTest data columns.
Q_DECLARE_METATYPE(Chart)
Q_DECLARE_METATYPE(BridgeColor)

char* toString(const BridgeColor& values) {
    // Lets QCOMPARE print BridgeColor values when a comparison fails.
    return QTest::toString(
        QStringLiteral("hue %1, sat %2, bri %3").arg(values.hue).arg(values.saturation).arg(values.brightness));
}

namespace {

// Iterated by the data functions so that each row runs once for each chart.
const QList<Chart> charts{Chart::HueSaturation, Chart::ColorTemperature};

// The prefix of each row name, which is the chart's class name.
QByteArray chartTag(Chart chart) {
    return chart == Chart::HueSaturation ? "DotView" : "DotView2";
}

// The image each chart draws, used to compare drawn pixels.
QString chartImageName(Chart chart) {
    return chart == Chart::HueSaturation ? QStringLiteral("color-hs.tiff") : QStringLiteral("color-ct.tiff");
}

// The frame passed in is ignored: viewsTakeTheirChartsSize shows each view sized to its chart at
// the origin. The caller owns the result through the ChartView base.
std::unique_ptr<ChartView> makeView(Chart chart) {
    const QRect ignored(7, 7, 1, 1);
    if (chart == Chart::HueSaturation)
        return std::unique_ptr<ChartView>(DotView::initWithFrame(ignored));
    return std::unique_ptr<ChartView>(DotView2::initWithFrame(ignored));
}

// A captured pixel: blue, green, red, alpha.
QByteArray pixelBytes(int red, int green, int blue) {
    // pixelBytes(0x33, 0x66, 0x99) gives the bytes 0x99, 0x66, 0x33, 0xff; alpha is always opaque.
    const char bytes[] = {char(blue), char(green), char(red), char(0xff)};
    return QByteArray(bytes, sizeof bytes);
}

// A press and a release of one button at one place, as the widget receives them.
void click(QWidget* view, Qt::MouseButton button, const QPoint& at) {
    QTest::mousePress(view, button, Qt::NoModifier, at);
    QTest::mouseRelease(view, button, Qt::NoModifier, at);
}

// The colour values of every state write the bridge received, in order.
QList<BridgeColor> colorWrites(const SimBridge& bridge) {
    // A body of only bri, hue and sat becomes one BridgeColor. QJsonObject keys come out sorted,
    // hence the alphabetical list they are compared with.
    QList<BridgeColor> writes;
    for (const LampRequest& write : stateWrites(bridge)) {
        const QJsonObject& body = write.body;
        // Anything besides the three values (a colour temperature, an on state) shows as a miss.
        if (body.keys() != QStringList{"bri", "hue", "sat"})
            writes.append({-1, -1, -1});
        else
            writes.append({long(body["hue"].toDouble()), long(body["sat"].toDouble()), long(body["bri"].toDouble())});
    }
    return writes;
}

// The bodies of every state write the bridge received, in order.
QList<QJsonObject> writtenBodies(const SimBridge& bridge) {
    QList<QJsonObject> bodies;
    for (const LampRequest& write : stateWrites(bridge))
        bodies.append(write.body);
    return bodies;
}

// Answers can finish in any order, so lists of written lamps are sorted before they are compared.
QList<int> sorted(QList<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool isDark(QRgb pixel) {
    // Counts a pixel as dark, as the marker's ring is, when its grey value is below 100.
    return qGray(pixel) < 100;
}

} // namespace

class TestChartViews : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void viewsTakeTheirChartsSize_data();
    void viewsTakeTheirChartsSize();
    void clickWritesItsTarget_data();
    void clickWritesItsTarget();
    void sampledColorGivesTheBridgeValues_data();
    void sampledColorGivesTheBridgeValues();
    void unreadableScreenWritesNothingButMovesTheMarker_data();
    void unreadableScreenWritesNothingButMovesTheMarker();
    void markerFollowsTheClick_data();
    void markerFollowsTheClick();
    void chartIsDrawnCentredOnWhite_data();
    void chartIsDrawnCentredOnWhite();
    void targetTakenWhenTheBridgeAnswers();
    void quickClicksSendTheFirstAndTheLast();
    void viewGoneBeforeTheAnswerStillWrites_data();
    void viewGoneBeforeTheAnswerStillWrites();
    void clickInAnOpenMenu_data();
    void clickInAnOpenMenu();
    void clickYieldsTheColorDrawnThere_data();
    void clickYieldsTheColorDrawnThere();

private:
    // Pointer and screen stand-ins: the pointer at `pointer`, every capture giving `pixel`.
    void standInScreen(const QByteArray& pixel);

    // A fresh fixture with four lamps for each test, made in init.
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    // Where the pointer is said to be; every sample is expected to be taken here.
    const QPoint m_pointer{321, 234};
    // Every point the capture was asked for, in order.
    QList<QPoint> m_captures;
};

void TestChartViews::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>(4);
    m_captures.clear();
}

void TestChartViews::cleanup() {
    // Clearing the test pointer and capture lets later tests, such as
    // clickYieldsTheColorDrawnThere, read the real pointer and screen.
    Screen::setPointerLocationForTests(std::nullopt);
    Screen::setCaptureForTests({});
    m_fixture.reset();
}

void TestChartViews::standInScreen(const QByteArray& pixel) {
    Screen::setPointerLocationForTests(m_pointer);
    // Each capture records its point and returns the same pixel; an empty pixel leaves the view
    // nothing it can read.
    Screen::setCaptureForTests([this, pixel](const QPoint& point) {
        m_captures.append(point);
        return pixel;
    });
}

void TestChartViews::viewsTakeTheirChartsSize_data() {
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("tracking");
    // The hue/saturation view is 180 by 140, paints with transparency and tracks the mouse; the
    // temperature view is 180 by 30, opaque and without tracking.
    QTest::newRow("DotView") << Chart::HueSaturation << QSize(180, 140) << false << true;
    QTest::newRow("DotView2") << Chart::ColorTemperature << QSize(180, 30) << true << false;
}

void TestChartViews::viewsTakeTheirChartsSize() {
    QFETCH(Chart, chart);
    QFETCH(QSize, size);
    QFETCH(bool, opaque);
    QFETCH(bool, tracking);
    const auto view = makeView(chart);
    QCOMPARE(view->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(view->sizeHint(), size);
    QCOMPARE(view->testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    QCOMPARE(view->hasMouseTracking(), tracking);
    // Both markers start at (10, 10) with radius 5.
    QCOMPARE(view->center(), QPointF(10, 10));
    QCOMPARE(view->radius(), 5.0);
}

void TestChartViews::clickWritesItsTarget_data() {
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("written"); // lamp numbers, sorted; index 0 is lamp 1
    const QString none;
    for (Chart chart : charts) {
        const QByteArray tag = chartTag(chart) + ": ";
        // Builds a row named after the chart, with the chart as its first column.
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(tag + name) << chart; };
        // One click is two cycles, each with one sample and one read.
        row("All") << Qt::LeftButton << "All" << none << 2 << 2 << QList<int>{1, 1, 2, 2, 3, 3, 4, 4};
        // The right button acts as the left one does; the middle button samples, reads and writes
        // nothing.
        row("right button") << Qt::RightButton << "All" << none << 2 << 2 << QList<int>{1, 1, 2, 2, 3, 3, 4, 4};
        row("middle button") << Qt::MiddleButton << "All" << none << 0 << 0 << QList<int>{};
        // A group costs a first read and one read per member in each cycle.
        row("group") << Qt::LeftButton << "Group"
                     << "Kitchen" << 2 << 6 << QList<int>{1, 1, 3, 3};
        // Kitchen holds indexes 0 and 2: each cycle makes one read plus two member reads, 2 × 3 =
        // 6 reads in all, and writes lamps 1 and 3 once, so each is written twice.
        row("group, right button") << Qt::RightButton << "Group"
                                   << "Kitchen" << 2 << 6 << QList<int>{1, 1, 3, 3};
        // Both groups named Twice are written, and index 0 is in each: lamp 1 gets two writes per
        // cycle (four in all) and lamp 2 gets two; the reads are 2 × (1 + 3) = 8.
        row("two groups of one name") << Qt::LeftButton << "Group"
                                      << "Twice" << 2 << 8 << QList<int>{1, 1, 1, 1, 2, 2};
        // An unknown name still costs the first read in each cycle but writes nothing.
        row("a name no group has") << Qt::LeftButton << "Group"
                                   << "Cellar" << 2 << 2 << QList<int>{};
        // kitchen in lower case matches no group.
        row("group names compare exactly") << Qt::LeftButton << "Group"
                                           << "kitchen" << 2 << 2 << QList<int>{};
        row("group without members") << Qt::LeftButton << "Group"
                                     << "Empty" << 2 << 2 << QList<int>{};
        // A lamp index is zero-based, so 2 writes lamp 3.
        row("lamp index") << Qt::LeftButton << "2" << none << 2 << 2 << QList<int>{3, 3};
        // Leading digits count, so 3x is index 3, which is lamp 4.
        row("digit then letters") << Qt::LeftButton << "3x" << none << 2 << 2 << QList<int>{4, 4};
        // Index 4 lies past the last of the four lamps and writes nothing.
        row("past the last lamp") << Qt::LeftButton << "4" << none << 2 << 2 << QList<int>{};
        // Text led by a letter that is not All writes lamp 1, as all in lower case does and as a
        // view never given a target does.
        row("text led by a letter") << Qt::LeftButton << "Desk" << none << 2 << 2 << QList<int>{1, 1};
        row("all in lower case") << Qt::LeftButton << "all" << none << 2 << 2 << QList<int>{1, 1};
        row("never given a target") << Qt::LeftButton << none << none << 2 << 2 << QList<int>{1, 1};
    }
}

void TestChartViews::clickWritesItsTarget() {
    QFETCH(Chart, chart);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, target);
    QFETCH(QString, groupName);
    QFETCH(int, samples);
    QFETCH(int, reads);
    QFETCH(QList<int>, written);
    // Four groups, two of them sharing a name, are stored before each row, so the group rows find
    // them and the other rows ignore them.
    m_fixture->addGroup("Kitchen", {"0", "2"});
    m_fixture->addGroup("Twice", {"0"});
    m_fixture->addGroup("Twice", {"0", "1"});
    m_fixture->addGroup("Empty", {});
    standInScreen(pixelBytes(0x33, 0x66, 0x99));
    const auto view = makeView(chart);
    // A null target leaves setString2 uncalled, for the row of a view never given a target.
    if (!target.isNull())
        view->setString2(target);
    view->setString3(groupName);

    click(view.get(), button, QPoint(30, 20));
    // Waits for every read and write the row expects before comparing.
    QVERIFY(m_fixture->bridge.waitForRequests(reads + int(written.size())));
    QVERIFY(BridgeFixture::waitUntilIdle());
    // The sample comes from where the pointer is, not from where the event says it was.
    QCOMPARE(m_captures, QList<QPoint>(samples, m_pointer));
    QCOMPARE(m_fixture->reads(), reads);
    QCOMPARE(sorted(m_fixture->lampsWritten()), written);
}

void TestChartViews::sampledColorGivesTheBridgeValues_data() {
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<QByteArray>("pixel");
    QTest::addColumn<BridgeColor>("values");
    // What a white lamp gets: the hue/saturation chart the white nearest to the colour's tint, the
    // colour-temperature chart the temperature of the place clicked (x = 30 of 180, near the warm end).
    QTest::addColumn<int>("mireds");
    for (Chart chart : charts) {
        const QByteArray tag = chartTag(chart) + ": ";
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(tag + name) << chart; };
        // The temperature chart's value depends on the place clicked, not on the pixel, so it is
        // 442 in every row.
        const auto byPlace = [chart](int tint) { return chart == Chart::HueSaturation ? tint : 442; };
        row("black") << pixelBytes(0, 0, 0) << BridgeColor{0, 0, 0} << byPlace(154);
        // In these rows the brightness is the largest channel and the saturation is (largest −
        // smallest) × 255 / largest; grey 0x80 gives saturation 0 and brightness 128.
        row("grey") << pixelBytes(0x80, 0x80, 0x80) << BridgeColor{0, 0, 128} << byPlace(154);
        row("white") << pixelBytes(0xff, 0xff, 0xff) << BridgeColor{0, 0, 255} << byPlace(154);
        row("red") << pixelBytes(0xff, 0, 0) << BridgeColor{0, 255, 255} << byPlace(500);
        row("red, blue and green bytes in their places")
            << pixelBytes(0x33, 0x66, 0x99) << BridgeColor{38220, 170, 153} << byPlace(153);
        row("the largest hue") << pixelBytes(0xff, 0, 1) << BridgeColor{65520, 255, 255} << byPlace(500);
        row("a warm white") << pixelBytes(0xff, 0xc4, 0x8c) << BridgeColor{5278, 115, 255} << byPlace(290);
    }
}

// A colour lamp gets hue, saturation and brightness and nothing else; a white lamp the colour
// temperature with the brightness.
void TestChartViews::sampledColorGivesTheBridgeValues() {
    QFETCH(Chart, chart);
    QFETCH(QByteArray, pixel);
    QFETCH(BridgeColor, values);
    QFETCH(int, mireds);
    standInScreen(pixel);
    // Both lamps are turned on; as the checks below show, index 0 takes colour values and index 1
    // a colour temperature.
    m_fixture->bridge.sim.setLightState(1, {{"on", true}});
    m_fixture->bridge.sim.setLightState(2, {{"on", true}});
    const auto view = makeView(chart);
    view->setString2("0");
    click(view.get(), Qt::LeftButton, QPoint(30, 20));
    QVERIFY(m_fixture->bridge.waitForRequests(4));
    QVERIFY(BridgeFixture::waitUntilIdle());
    // Two cycles give two identical writes.
    QCOMPARE(colorWrites(m_fixture->bridge.sim), QList<BridgeColor>(2, values));

    m_fixture->bridge.sim.clearRequests();
    view->setString2("1");
    click(view.get(), Qt::LeftButton, QPoint(30, 20));
    QVERIFY(m_fixture->bridge.waitForRequests(4));
    QVERIFY(BridgeFixture::waitUntilIdle());
    const QJsonObject white{{"ct", mireds}, {"bri", int(values.brightness)}};
    QCOMPARE(writtenBodies(m_fixture->bridge.sim), QList<QJsonObject>(2, white));
    // The white lamp keeps the temperature that the write set.
    QCOMPARE(m_fixture->bridge.sim.light(2)["state"].toObject()["ct"], QJsonValue(mireds));
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestChartViews::unreadableScreenWritesNothingButMovesTheMarker_data() {
    QTest::addColumn<Chart>("chart");
    for (Chart chart : charts)
        QTest::newRow(chartTag(chart)) << chart;
}

void TestChartViews::unreadableScreenWritesNothingButMovesTheMarker() {
    QFETCH(Chart, chart);
    // An empty capture means no colour can be read.
    standInScreen(QByteArray());
    const auto view = makeView(chart);
    view->setString2("All");
    // Right button near the bottom: y counts up from the bottom, so a click at height − 20 puts
    // the centre at y = 20.
    click(view.get(), Qt::RightButton, QPoint(50, view->height() - 20));
    QCOMPARE(view->center(), QPointF(50, 20));
    // Both cycles still try to sample.
    QCOMPARE(m_captures.size(), 2);
    QVERIFY(BridgeFixture::waitUntilIdle());
    // With nothing read, no request at all reaches the bridge.
    QCOMPARE(m_fixture->bridge.sim.requests().size(), 0);
}

void TestChartViews::markerFollowsTheClick_data() {
    unreadableScreenWritesNothingButMovesTheMarker_data();
}

// The marker's lower-left corner lies 16/3 left of and below the click, y counted upwards from the
// bottom; in the widget's own coordinates y counts downwards from the top.
void TestChartViews::markerFollowsTheClick() {
    QFETCH(Chart, chart);
    standInScreen(QByteArray());
    const auto view = makeView(chart);
    const int height = view->height();
    // The marker is a square of side 32/3, with its lower-left corner 16/3 left of and below the
    // centre; at the start the centre is (10, 10).
    const double offset = 16.0 / 3;
    const QSizeF markerSize(32.0 / 3, 32.0 / 3);
    // In widget coordinates the lower-left corner lies at y = height − (10 − 16/3), and the
    // rectangle extends upwards by its height.
    QCOMPARE(view->markerRect(),
             QRectF(QPointF(10 - offset, height - (10 - offset)) - QPointF(0, markerSize.height()), markerSize));
    // The ring of the marker shows left of its centre.
    const QPoint ringAtStart(5, height - 10);
    // Before any click, the ring darkens the point 5 left of the starting centre.
    QVERIFY(isDark(view->grab().toImage().pixel(ringAtStart)));

    click(view.get(), Qt::LeftButton, QPoint(50, height - 20));
    QCOMPARE(view->center(), QPointF(50, 20));
    QCOMPARE(view->markerRect().bottomLeft(), QPointF(50 - offset, height - (20 - offset)));
    QCOMPARE(view->markerRect().size(), markerSize);
    const QImage drawn = view->grab().toImage();
    // After the click the ring shows 5 left of the new centre, at (45, height − 20).
    QVERIFY(isDark(drawn.pixel(45, height - 20)));
    const QImage chartImage = Images::image(chartImageName(chart)).toImage();
    // The old ring position now shows the chart image's own pixel, so the marker left no trace
    // there.
    QCOMPARE(drawn.pixel(ringAtStart) & RGB_MASK, chartImage.pixel(ringAtStart) & RGB_MASK);
}

void TestChartViews::chartIsDrawnCentredOnWhite_data() {
    unreadableScreenWritesNothingButMovesTheMarker_data();
}

void TestChartViews::chartIsDrawnCentredOnWhite() {
    QFETCH(Chart, chart);
    const auto view = makeView(chart);
    const QImage chartImage = Images::image(chartImageName(chart)).toImage();
    // Grown by 20 by 10, the view draws the chart centred, shifted by (10, 5), with white around
    // it.
    view->resize(view->size() + QSize(20, 10));
    const QImage drawn = view->grab().toImage();
    // Both corners of the margin are white.
    QCOMPARE(drawn.pixel(2, 2) & RGB_MASK, QRgb(0xffffff));
    QCOMPARE(drawn.pixel(drawn.width() - 3, drawn.height() - 3) & RGB_MASK, QRgb(0xffffff));
    // Points across the image, including its last column, match the image shifted by the margin.
    for (const QPoint& point : {QPoint(60, 3), QPoint(150, 25), QPoint(179, 0)})
        QCOMPARE(drawn.pixel(point + QPoint(10, 5)) & RGB_MASK, chartImage.pixel(point) & RGB_MASK);
}

// The target changes from All to 1 after the click but before the delayed answer, and only lamp 2
// is written, twice; so the target is taken when the bridge answers.
void TestChartViews::targetTakenWhenTheBridgeAnswers() {
    standInScreen(pixelBytes(0xff, 0, 0));
    m_fixture->bridge.sim.setReplyDelay(100);
    const auto view = makeView(Chart::HueSaturation);
    view->setString2("All");
    click(view.get(), Qt::LeftButton, QPoint(30, 20));
    view->setString2("1");
    QVERIFY(m_fixture->bridge.waitForRequests(4));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->lampsWritten(), (QList<int>{2, 2}));
}

// Against a bridge that takes 100 ms for every answer, quick clicks send the first sample and then
// only the newest, which always reaches the lamp.
void TestChartViews::quickClicksSendTheFirstAndTheLast() {
    Screen::setPointerLocationForTests(m_pointer);
    // Six samples for three clicks, two each: red first, blue last and green in between.
    QList<QByteArray> pixels{pixelBytes(0xff, 0, 0), pixelBytes(0, 0xff, 0), pixelBytes(0, 0xff, 0),
                             pixelBytes(0, 0xff, 0), pixelBytes(0, 0xff, 0), pixelBytes(0, 0, 0xff)};
    // Each capture takes the next pixel, so the samples follow the order of the list.
    Screen::setCaptureForTests([&pixels](const QPoint&) { return pixels.takeFirst(); });
    m_fixture->bridge.sim.setLightState(1, {{"on", true}});
    m_fixture->bridge.sim.setReplyDelay(100);
    const auto view = makeView(Chart::HueSaturation);
    view->setString2("0");
    for (int clicks = 0; clicks < 3; ++clicks)
        click(view.get(), Qt::LeftButton, QPoint(30, 20));
    // All six samples are taken during the clicks, before any answer arrives.
    QVERIFY(pixels.isEmpty());

    QTRY_COMPARE(colorWrites(m_fixture->bridge.sim).size(), 2);
    QVERIFY(BridgeFixture::waitUntilIdle());
    // Only red (hue 0) and blue (hue 43680) are written; the greens are dropped while the first
    // write waits.
    QCOMPARE(colorWrites(m_fixture->bridge.sim), (QList<BridgeColor>{{0, 255, 255}, {43680, 255, 255}}));
    // Only two reads reach the bridge, matching the two writes.
    QCOMPARE(m_fixture->reads(), 2);
}

void TestChartViews::viewGoneBeforeTheAnswerStillWrites_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("written");
    // The same reads and writes that clickWritesItsTarget expects from a view that stays.
    QTest::newRow("All") << "All" << QString() << 2 << QList<int>{1, 1, 2, 2, 3, 3, 4, 4};
    QTest::newRow("group") << "Group"
                           << "Kitchen" << 6 << QList<int>{1, 1, 3, 3};
}

// The menu drops its views when it closes, which may come before the bridge answers a click.
void TestChartViews::viewGoneBeforeTheAnswerStillWrites() {
    QFETCH(QString, target);
    QFETCH(QString, groupName);
    QFETCH(int, reads);
    QFETCH(QList<int>, written);
    m_fixture->addGroup("Kitchen", {"0", "2"});
    standInScreen(pixelBytes(0xff, 0, 0));
    m_fixture->bridge.sim.setReplyDelay(100);
    auto view = makeView(Chart::ColorTemperature);
    view->setString2(target);
    view->setString3(groupName);
    click(view.get(), Qt::LeftButton, QPoint(30, 20));
    // The view is destroyed right after the click, well before the 100 ms answer.
    view.reset();
    QVERIFY(m_fixture->bridge.waitForRequests(reads + int(written.size())));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), reads);
    QCOMPARE(sorted(m_fixture->lampsWritten()), written);
}

void TestChartViews::clickInAnOpenMenu_data() {
    unreadableScreenWritesNothingButMovesTheMarker_data();
}

// The press and the release reach the chart through the open pop-up, which stays open.
void TestChartViews::clickInAnOpenMenu() {
    QFETCH(Chart, chart);
    standInScreen(pixelBytes(0xff, 0, 0));
    const auto menu = Menu::create();
    auto* item = new MenuItem;
    // Released so that the test no longer deletes the view; the menu item is given it instead.
    ChartView* view = makeView(chart).release();
    view->setString2("1");
    item->setView(view);
    menu->addItem(item);
    // Pops up at 40, 60 from the primary screen's top-left corner.
    menu->popUp(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 60));
    // The menu opens through events, so the test waits until both the menu and the view show.
    QTRY_VERIFY(menu->isOpen() && view->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));

    // A click inside the open menu moves the marker as it does outside one.
    click(view, Qt::LeftButton, QPoint(50, view->height() - 20));
    QCOMPARE(view->center(), QPointF(50, 20));
    QVERIFY(m_fixture->bridge.waitForRequests(4));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->lampsWritten(), (QList<int>{2, 2}));
    // A click on a chart leaves the menu open.
    QVERIFY(menu->isOpen());
    menu->close();
}

void TestChartViews::clickYieldsTheColorDrawnThere_data() {
    QTest::addColumn<Chart>("chart");
    QTest::addColumn<QPoint>("point");
    // The colour lamp (index 0) takes the colour drawn; the white lamp (index 1) the colour
    // temperature of the place on the colour-temperature chart.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("mireds");
    // The screen the view is shown on, in Qt's order; the second lies right of the first where the
    // desktop has two monitors (the _x11 run).
    QTest::addColumn<int>("monitor");
    // Away from the marker's first place at (10, 10) from the bottom left.
    QTest::newRow("DotView: red, saturated") << Chart::HueSaturation << QPoint(2, 2) << "0" << 0 << 0;
    QTest::newRow("DotView: green") << Chart::HueSaturation << QPoint(60, 30) << "0" << 0 << 0;
    QTest::newRow("DotView: blue, pale") << Chart::HueSaturation << QPoint(120, 100) << "0" << 0 << 0;
    QTest::newRow("DotView: near white") << Chart::HueSaturation << QPoint(170, 137) << "0" << 0 << 0;
    QTest::newRow("DotView2: warm") << Chart::ColorTemperature << QPoint(25, 5) << "0" << 0 << 0;
    QTest::newRow("DotView2: neutral") << Chart::ColorTemperature << QPoint(120, 15) << "0" << 0 << 0;
    QTest::newRow("DotView2: cool") << Chart::ColorTemperature << QPoint(178, 28) << "0" << 0 << 0;
    QTest::newRow("DotView2: warm, white lamp") << Chart::ColorTemperature << QPoint(25, 5) << "1" << 452 << 0;
    QTest::newRow("DotView2: cool, white lamp") << Chart::ColorTemperature << QPoint(178, 28) << "1" << 157 << 0;
    QTest::newRow("DotView: green, second monitor") << Chart::HueSaturation << QPoint(60, 30) << "0" << 0 << 1;
    QTest::newRow("DotView2: cool, second monitor") << Chart::ColorTemperature << QPoint(178, 28) << "0" << 0 << 1;
    QTest::newRow("DotView2: warm, white lamp, second monitor")
        << Chart::ColorTemperature << QPoint(25, 5) << "1" << 452 << 1;
}

// The real screen and the real pointer: on the X server the click is the server's own.
void TestChartViews::clickYieldsTheColorDrawnThere() {
    QFETCH(Chart, chart);
    QFETCH(QPoint, point);
    QFETCH(QString, target);
    QFETCH(int, mireds);
    QFETCH(int, monitor);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (monitor >= screens.size())
        QSKIP("the desktop has fewer monitors here");
    m_fixture->bridge.sim.setLightState(1, {{"on", true}});
    m_fixture->bridge.sim.setLightState(2, {{"on", true}});
    const auto view = makeView(chart);
    // Frameless and on top, so what is read off the screen is the chart itself, not a frame or
    // another window.
    view->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view->move(screens[monitor]->geometry().topLeft() + QPoint(40, 60));
    view->setString2(target);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    // The expected colour is the chart image's pixel at the point, with each channel scaled to
    // 0..1.
    const QRgb drawn = Images::image(chartImageName(chart)).toImage().pixel(point);
    const Color color = Color::deviceRGB(qRed(drawn) / 255.0, qGreen(drawn) / 255.0, qBlue(drawn) / 255.0);
    const QPoint global = view->mapToGlobal(point);
    // Confirms that the point lies on the monitor the row asks for.
    QCOMPARE(QGuiApplication::screenAt(global), screens[monitor]);
    // The screen shows the colour only once drawing completes, so the read is retried.
    QTRY_COMPARE(ColorPicker::colorAtLocation(global), std::optional<Color>(color));

    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // On X with xdotool, the server itself moves the pointer and clicks. Otherwise the cursor is
    // moved, the test waits until the pointer location reports it, since sampling follows the
    // pointer, and a click is sent to the widget.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !xdotool.isEmpty()) {
        QCOMPARE(QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(global.x()),
                                             QString::number(global.y()), "click", "1"}),
                 0);
    } else {
        QCursor::setPos(global);
        QTRY_COMPARE(Screen::pointerLocation(), global);
        click(view.get(), Qt::LeftButton, point);
    }
    QVERIFY(m_fixture->bridge.waitForRequests(4));
    QVERIFY(BridgeFixture::waitUntilIdle());
    // The target index plus one is the lamp number; the two cycles write it twice.
    const int lamp = target.toInt() + 1;
    QCOMPARE(m_fixture->lampsWritten(), (QList<int>{lamp, lamp}));
    // The colour lamp takes the colour's bridge values; the white lamp takes the row's temperature
    // with the colour's brightness.
    const BridgeColor values = bridgeColor(color);
    if (target == "0") {
        QCOMPARE(colorWrites(m_fixture->bridge.sim), QList<BridgeColor>(2, values));
    } else {
        const QJsonObject white{{"ct", mireds}, {"bri", int(values.brightness)}};
        QCOMPARE(writtenBodies(m_fixture->bridge.sim), QList<QJsonObject>(2, white));
    }
}

QTEST_MAIN(TestChartViews)
#include "tst_chartviews.moc"
