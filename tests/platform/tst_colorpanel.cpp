/*
 * Tests ColorWell together with the single ColorPanel that all wells share. Activating a well
 * makes it the panel's well and shows the panel without making it modal. Colours picked in the
 * panel's QColorDialog reach only the active well's action, and the panel lets go of a well that
 * has been deleted. Received records each call to a well's action, and pick sets the dialog's
 * colour as a user would. cleanup runs deferred deletes after each test, so a well the panel has
 * released is gone before the next test.
 */
#include "platform/ColorPanel.h"
#include "platform/ColorWell.h"
#include "platform/QColorConversion.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {

// What a well's action saw, as the colour-well action of the menu will see it.
struct Received {
    QList<ColorWell*> senders;
    QList<QColor> colors;
    ColorWell::Action action() {
        // The action captures this, so the Received must outlive every well that holds the action.
        return [this](ColorWell* sender) {
            senders << sender;
            colors << toQColor(sender->color());
        };
    }
};

void pick(const QColor& color) {
    ColorPanel::sharedColorPanel().dialog()->setCurrentColor(color);
}

void runDeferredDeletes() {
    // No event loop runs in these tests, so objects scheduled with deleteLater stay alive until
    // this call delivers them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestColorPanel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { runDeferredDeletes(); }
    void activatingOpensThePanelWithTheWellsColor();
    void onlyTheWellActivatedLastReceivesColors();
    void parentlessWellLivesWhileItIsThePanelsWell();
    void typingInThePanelReachesTheWell();
    void deletedWellLeavesThePanelWithoutWell();
    void clickingAWellInAWindowActivatesIt();
    void wellShowsItsColor();
};

void TestColorPanel::activatingOpensThePanelWithTheWellsColor() {
    Received received;
    auto* well = new ColorWell(QRect(10, 20, 30, 40));
    well->setColor(Color::deviceRGB(0, 0, 1));
    well->setAction(received.action());
    well->setToolTip("Kitchen");
    well->setTag(1898880);

    well->activate();

    ColorPanel& panel = ColorPanel::sharedColorPanel();
    QVERIFY(well->isActive());
    QCOMPARE(panel.well(), well);
    QVERIFY(panel.isVisible());
    QVERIFY(!panel.dialog()->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The well was set in DeviceRGB, but the panel reports the same components as CalibratedRGB.
    QCOMPARE(panel.color(), Color::calibratedRGB(0, 0, 1));
    QVERIFY2(received.senders.isEmpty(), "taking the well's colour is no pick");
    // A well with no parent is never shown. Activation also leaves its geometry, tool tip and tag
    // as they were set.
    QVERIFY(!well->isVisible());
    QCOMPARE(well->geometry(), QRect(10, 20, 30, 40));
    QCOMPARE(well->toolTip(), QStringLiteral("Kitchen"));
    QCOMPARE(well->tag(), 1898880);
}

void TestColorPanel::onlyTheWellActivatedLastReceivesColors() {
    QWidget window;
    Received first;
    Received second;
    auto* firstWell = new ColorWell({}, &window);
    auto* secondWell = new ColorWell({}, &window);
    firstWell->setColor(Color::deviceRGB(1, 0, 0));
    firstWell->setAction(first.action());
    secondWell->setAction(second.action());

    firstWell->activate();
    // Activating the second well takes the panel away from the first, so the pick after it reaches
    // only the second well.
    secondWell->activate();
    pick(QColor(0x33, 0x66, 0x99));

    QVERIFY(first.senders.isEmpty());
    QCOMPARE(second.senders, QList<ColorWell*>{secondWell});
    QCOMPARE(second.colors, QList<QColor>{QColor(0x33, 0x66, 0x99)});
    QVERIFY(!firstWell->isActive());
    QCOMPARE(firstWell->color(), Color::deviceRGB(1, 0, 0));

    firstWell->activate();
    // Activating the first well again loads its colour into the panel, now reported as calibrated.
    QCOMPARE(ColorPanel::sharedColorPanel().color(), Color::calibratedRGB(1, 0, 0));
    pick(QColor(0, 0xFF, 0));
    QCOMPARE(first.colors, QList<QColor>{QColor(0, 0xFF, 0)});
    QCOMPARE(second.senders.size(), 1);
}

void TestColorPanel::parentlessWellLivesWhileItIsThePanelsWell() {
    int picks = 0;
    // The QPointer becomes null once the well is deleted, which lets the test see when that
    // happens.
    QPointer<ColorWell> well = new ColorWell;
    // As the menu's colour action does: the well activates itself again for every colour.
    well->setAction([&picks](ColorWell* sender) {
        ++picks;
        // The well re-activates itself from inside its own action while the panel is delivering
        // the colour.
        sender->activate();
    });
    well->activate();
    pick(QColor(1, 2, 3));
    pick(QColor(4, 5, 6));
    // Even after deferred deletes run, the well survives because it is still the panel's well.
    runDeferredDeletes();
    QVERIFY(well);
    QVERIFY(well->isActive());
    QCOMPARE(picks, 2);

    auto* next = new ColorWell;
    // A new well takes over the panel. The old one must be deleted only when deferred deletes run,
    // not immediately.
    next->activate();
    QVERIFY2(well, "deleted only from the event loop, never under its own action");
    runDeferredDeletes();
    QVERIFY(well.isNull());
    QCOMPARE(ColorPanel::sharedColorPanel().well(), next);
}

void TestColorPanel::typingInThePanelReachesTheWell() {
    QWidget window;
    Received received;
    auto* well = new ColorWell({}, &window);
    well->setAction(received.action());
    well->activate();

    QLineEdit* html = nullptr;
    // The dialog's line edit whose text starts with '#' is taken to be the hex field.
    for (QLineEdit* field : ColorPanel::sharedColorPanel().dialog()->findChildren<QLineEdit*>())
        if (field->text().startsWith('#'))
            html = field;
    QVERIFY(html);
    html->selectAll();
    // Typing emits a colour for each keystroke; only the last one, the complete value, is checked.
    QTest::keyClicks(html, "#ff8000");

    QVERIFY(!received.colors.isEmpty());
    QCOMPARE(received.colors.last(), QColor(0xFF, 0x80, 0x00));
    QCOMPARE(well->color(), Color::calibratedRGB(1, 0x80 / 255.0, 0));
}

void TestColorPanel::deletedWellLeavesThePanelWithoutWell() {
    Received received;
    auto window = std::make_unique<QWidget>();
    auto* well = new ColorWell({}, window.get());
    well->setAction(received.action());
    well->activate();
    // Destroying the window deletes its child well, after which the panel must hold no well and a
    // pick must call no action.
    window.reset();

    QCOMPARE(ColorPanel::sharedColorPanel().well(), nullptr);
    pick(QColor(9, 9, 9));
    QVERIFY(received.senders.isEmpty());
}

void TestColorPanel::clickingAWellInAWindowActivatesIt() {
    QWidget window;
    auto* well = new ColorWell(QRect(5, 5, 44, 23), &window);
    window.resize(100, 60);
    window.show();
    // The window must be exposed before a synthetic click reaches the well.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!well->isActive());

    QTest::mouseClick(well, Qt::LeftButton);

    QVERIFY(well->isActive());
    QVERIFY(ColorPanel::sharedColorPanel().isVisible());
}

void TestColorPanel::wellShowsItsColor() {
    ColorWell well(QRect(0, 0, 44, 23));
    well.setColor(Color::deviceRGB(1, 0.5, 0));
    const QImage image = well.grab().toImage();
    // 0.5 is expected to read back as 0x80 at the centre pixel.
    QCOMPARE(image.pixelColor(image.rect().center()), QColor(0xFF, 0x80, 0x00));
}

QTEST_MAIN(TestColorPanel)
#include "tst_colorpanel.moc"
