// The status menu on a real X server with a tray host: a click on the tray icon opens the rebuilt
// menu with its lamp entries, and a click on a point of the "All" colour chart sends the colour the
// screen shows there to every lamp of the simulated bridge.
// A slider in the menu follows a drag of the real pointer whatever submenu stood open at the press,
// and sends only what its knob moved to; a click beside a group's check box, or Return on its row,
// changes nothing.
// Runs under scripts/xvfb-run-tray (tst_tray_menu.cmake); elsewhere there is nothing to check.
#include "app/RZLumettaAppDelegate.h"
#include "model/LampColorWrite.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaGroupStore.h"
#include "platform/Color.h"
#include "platform/Images.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"
#include "support/LampRequests.h"
#include "support/MenuDriver.h"
#include "support/StoredBridgeFixture.h"
#include "windows/DotView.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QSlider>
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

// One run of xdotool, so the press comes at once after the pointer reaches it, while a submenu
// opened on the way still stands.
bool dragFrom(const QPoint& from, const QPoint& to) {
    QStringList steps{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    constexpr int moves = 12;
    for (int move = 1; move <= moves; ++move) {
        const QPoint at = from + (to - from) * move / moves;
        steps << "sleep"
              << "0.02"
              << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    steps << "mouseup"
          << "1";
    return runTool("xdotool", steps);
}

QByteArray groupsFile() {
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Lumetta/groups.archive");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <class View> View* viewIn(const Menu& menu, int from = 0) {
    for (MenuItem* item : menu.items().mid(from)) {
        if (auto* view = qobject_cast<View*>(item->view()))
            return view;
        if (View* inside = item->view() ? item->view()->findChild<View*>() : nullptr)
            return inside;
    }
    return nullptr;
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
    void sliderFollowsADragWhateverSubmenuStood_data();
    void sliderFollowsADragWhateverSubmenuStood();
    void besideAGroupCheckBoxNothingChanges_data();
    void besideAGroupCheckBoxNothingChanges();

private:
    // Launches against three lamps, the second off and a group "Living" of the first, and opens the
    // menu from the tray icon.
    std::shared_ptr<Menu> openMenuFromTray();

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

std::shared_ptr<Menu> TestTrayMenu::openMenuFromTray() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_fixture->bridge.sim.setLightState(2, {{"on", false}, {"bri", 254}});
    m_fixture->addGroup("Living", {"0"});
    if (!RZLumettaGroupStore::sharedStore()->save())
        return nullptr;
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    m_delegate->applicationDidFinishLaunching();
    if (!BridgeFixture::waitUntilIdle())
        return nullptr;
    QSystemTrayIcon* icon = m_delegate->statusItem()->trayIcon();
    if (!QTest::qWaitFor([icon] { return icon->geometry().x() > 0; }, 10000) || !clickAt(icon->geometry().center()))
        return nullptr;
    std::shared_ptr<Menu> menu = m_delegate->statusBarMenu();
    if (!QTest::qWaitFor([&menu] { return menu->isOpen(); }, 10000) || !QTest::qWaitForWindowExposed(menu->qMenu()))
        return nullptr;
    m_fixture->bridge.sim.clearRequests();
    return menu;
}

void TestTrayMenu::sliderFollowsADragWhateverSubmenuStood_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QList<int>>("lamps");
    // A lamp's submenu, left open as the pointer goes down to that lamp's slider below it.
    QTest::newRow("the second lamp's, its submenu open") << QStringList{" Lamp 2\n\t"} << QList<int>{2};
    QTest::newRow("All's, past Set with RGB Color") << QStringList{"All", "Set with RGB Color"} << QList<int>{1, 2, 3};
    QTest::newRow("the group's, past Set with Hex Color")
        << QStringList{"Living", "Set with Hex Color"} << QList<int>{1};
}

void TestTrayMenu::sliderFollowsADragWhateverSubmenuStood() {
    QFETCH(QStringList, path);
    QFETCH(QList<int>, lamps);
    std::shared_ptr<Menu> menu = openMenuFromTray();
    QVERIFY(menu);
    Menu* holding = menu.get();
    MenuItem* opened = nullptr;
    for (const QString& title : path) {
        opened = holding->itemWithTitle(title);
        QVERIFY2(opened && opened->submenu(), qPrintable(title));
        QVERIFY(movePointer(centreOfEntry(*opened)));
        QTRY_VERIFY_WITH_TIMEOUT(opened->submenu()->isOpen(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(opened->submenu()->qMenu()));
        if (title != path.last())
            holding = opened->submenu();
    }
    // The slider of the lamp's block comes after its entry; the others' in the submenu holding it.
    QSlider* slider = viewIn<QSlider>(*holding, path.size() == 1 ? holding->indexOfItem(opened) : 0);
    QVERIFY(slider);
    const int before = slider->value();
    QList<int> movedTo;
    connect(slider, &QSlider::valueChanged, this, [&movedTo](int value) { movedTo << value; });
    const QPoint knob = knobInMenu(*slider, *holding->qMenu());
    const QPoint from = holding->qMenu()->mapToGlobal(knob);

    QVERIFY(dragFrom(from, from - QPoint(90, 0)));

    QTRY_VERIFY_WITH_TIMEOUT(!movedTo.isEmpty() && slider->value() < before - 40, 10000);
    QVERIFY(!opened->submenu()->isOpen());
    QVERIFY(menu->isOpen());
    QTRY_VERIFY(BridgeFixture::waitUntilIdle() && lampsOf(stateWrites(m_fixture->bridge.sim)).size() >= lamps.size());
    const QList<LampRequest> writes = stateWrites(m_fixture->bridge.sim);
    for (const LampRequest& write : writes) {
        QVERIFY2(lamps.contains(write.lamp), qPrintable(QString::number(write.lamp)));
        QVERIFY2(movedTo.contains(write.body.value("bri").toInt()), QJsonDocument(write.body).toJson());
    }
    for (int lamp : lamps)
        QCOMPARE(m_fixture->bridge.sim.light(lamp)["state"].toObject()["bri"].toInt(), slider->value());
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
    menu->close();
}

void TestTrayMenu::besideAGroupCheckBoxNothingChanges_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a click on the lamp's name") << "name";
    QTest::newRow("Return on the lamp's row") << "return";
}

// The first lamp's row in the group's submenu, its box ticked.
void TestTrayMenu::besideAGroupCheckBoxNothingChanges() {
    QFETCH(QString, how);
    std::shared_ptr<Menu> menu = openMenuFromTray();
    QVERIFY(menu);
    MenuItem* group = menu->itemWithTitle("Living");
    QVERIFY(group);
    QVERIFY(movePointer(centreOfEntry(*group)));
    QTRY_VERIFY_WITH_TIMEOUT(group->submenu()->isOpen(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(group->submenu()->qMenu()));
    auto* box = viewIn<QCheckBox>(*group->submenu());
    QVERIFY(box && box->isChecked());
    auto* name = box->parentWidget()->findChild<QLabel*>();
    QVERIFY(name);
    const QByteArray stored = groupsFile();
    QVERIFY(!stored.isEmpty());

    const QPoint onName = name->mapToGlobal(QPoint(40, name->height() / 2));
    if (how == "name") {
        QVERIFY(clickAt(onName));
    } else {
        MenuItem* row = nullptr;
        for (MenuItem* item : group->submenu()->items()) {
            if (item->view() && item->view()->isAncestorOf(box))
                row = item;
        }
        QVERIFY(row);
        group->submenu()->qMenu()->setActiveAction(row->qAction());
        QVERIFY(runTool("xdotool", {"key", "Return"}));
    }
    // A second hover on the submenu's first entry shows the events before are all handled.
    QVERIFY(movePointer(centreOfEntry(*group->submenu()->itemAtIndex(0))));
    QTRY_COMPARE(group->submenu()->qMenu()->activeAction(), group->submenu()->itemAtIndex(0)->qAction());

    QVERIFY(menu->isOpen());
    QVERIFY(box->isChecked());
    QCOMPARE(group->representedObject().value<std::shared_ptr<RZLumettaGroup>>()->lampArray(), QStringList{"0"});
    QCOMPARE(groupsFile(), stored);
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(stateWrites(m_fixture->bridge.sim).size(), 0);
    menu->close();
}

QTEST_MAIN(TestTrayMenu)
#include "tst_tray_menu.moc"
