// The status menu on a real X server with a tray host: a click on the tray icon opens the rebuilt
// menu with its lamp entries, and a click on a point of the "All" colour chart sends the colour the
// screen shows there to every lamp of the simulated bridge.
// Runs under scripts/xvfb-run-tray (tst_tray_menu.cmake); elsewhere there is nothing to check.
#include "app/RZLumettaAppDelegate.h"
#include "model/LampColorWrite.h"
#include "platform/Color.h"
#include "platform/Images.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"
#include "support/LampRequests.h"
#include "support/StoredBridgeFixture.h"
#include "windows/DotView.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool movePointer(const QPoint& to) {
    return runTool("xdotool", {"mousemove", QString::number(to.x()), QString::number(to.y())});
}

bool clickAt(const QPoint& at) {
    return runTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QPoint centreOfEntry(const MenuItem& item) {
    QMenu* shown = item.menu()->qMenu();
    return shown->mapToGlobal(shown->actionGeometry(item.qAction()).center());
}

} // namespace

class TestTrayMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void clickOnChartColorsEveryLamp();

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

void TestTrayMenu::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs X11 with a tray; the _x11 run of this test has one");
    for (const char* tool : {"xdotool", "import"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
}

void TestTrayMenu::cleanup() {
    m_delegate.reset();
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTrayMenu::clickOnChartColorsEveryLamp() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(BridgeFixture::waitUntilIdle());
    QSystemTrayIcon* icon = m_delegate->statusItem()->trayIcon();
    // The icon reports the origin until the tray has taken it in, at the top right.
    QTRY_VERIFY_WITH_TIMEOUT(icon->geometry().x() > 0, 10000);

    QVERIFY(clickAt(icon->geometry().center()));
    std::shared_ptr<Menu> menu = m_delegate->statusBarMenu();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isOpen(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    // Three lamp blocks after "Quit".
    QCOMPARE(menu->numberOfItems(), 11 + 3 * 6);

    MenuItem* all = menu->itemWithTitle("All");
    QVERIFY(all && all->submenu());
    QVERIFY(movePointer(centreOfEntry(*all)));
    QTRY_VERIFY_WITH_TIMEOUT(all->submenu()->isOpen(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(all->submenu()->qMenu()));
    const QString shot = QStringLiteral(LUMETTA_BINARY_DIR "/tray-menu-all.png");
    QVERIFY(runTool("import", {"-window", "root", shot}));
    QVERIFY(QFileInfo(shot).size() > 0);

    DotView* chart = nullptr;
    for (MenuItem* item : all->submenu()->items()) {
        if (auto* view = dynamic_cast<DotView*>(item->view()))
            chart = view;
    }
    QVERIFY(chart);
    QTRY_VERIFY_WITH_TIMEOUT(chart->isVisible(), 5000);
    // A point of the chart away from the marker; the view draws its chart in its middle.
    const QImage image = Images::image("color-hs.tiff").toImage();
    const QPoint chartOrigin((chart->width() - image.width()) / 2, (chart->height() - image.height()) / 2);
    const QPoint onChart(image.width() * 3 / 4, image.height() / 2);
    const QColor drawn = image.pixelColor(onChart);
    const ColorWrite expected = colorWrite(Color::deviceRGB(drawn.redF(), drawn.greenF(), drawn.blueF()));
    const QJsonObject expectedColor{{"hue", int(expected.values.hue)},
                                    {"sat", int(expected.values.saturation)},
                                    {"bri", int(expected.values.brightness)}};

    QVERIFY(movePointer(chart->mapToGlobal(chartOrigin + onChart)));
    QVERIFY(clickAt(chart->mapToGlobal(chartOrigin + onChart)));
    // The press and the release each sample and write every lamp once, in the form it takes; the
    // press switches the lamps on, which the release then finds on.
    QTRY_COMPARE_WITH_TIMEOUT(stateWrites(m_fixture->bridge.sim).size(), 6, 10000);
    QVERIFY(BridgeFixture::waitUntilIdle());
    const QList<LampRequest> writes = stateWrites(m_fixture->bridge.sim);
    for (int write = 0; write < 6; ++write) {
        QJsonObject body = colorWriteTo(writes.at(write).lamp, expectedColor, int(expected.mireds));
        if (write >= 3)
            body.remove("on");
        QCOMPARE(writes.at(write).body, body);
    }
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
    menu->close();
}

QTEST_MAIN(TestTrayMenu)
#include "tst_tray_menu.moc"
