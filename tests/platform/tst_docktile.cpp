/*
 * Tests DockTile: setting a badge label draws a red disc with white text in the top-right corner
 * of a StatusItem's tray icon, adds the label to the icon's tool tip, and publishes a count to
 * launcher entries over D-Bus. initTestCase starts a private session bus that launchersGetTheCount
 * connects to. The other tests pass noBus, a connection to a socket path that does not exist, so
 * nothing reaches a listener.
 */
#include "platform/BadgeImage.h"
#include "platform/DockTile.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"
#include "support/LauncherEntryListener.h"
#include "support/PrivateSessionBus.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The badge over the tray icon, in its tool tip, and as the launcher-entry count on the bus.
class TestDockTile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void badgeIsDrawnInTheCorner_data();
    void badgeIsDrawnInTheCorner();
    void badgeStaysWhileHighlighted();
    void badgeJoinsTheToolTip();
    void launchersGetTheCount_data();
    void launchersGetTheCount();

private:
    // The icon is rendered at 44 pixels, the size that badgeRect is given elsewhere.
    static QImage iconOf(const StatusItem& item) { return item.trayIcon()->icon().pixmap(44).toImage(); }
    // A point on the badge's disc clear of its text.
    static QPoint onTheDisc(const QString& label);
    // A pixel counts as the badge's red only when red is strong and both green and blue are weak.
    static bool isBadgeRed(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
    static QDBusConnection noBus() { return QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"); }
    // The bus lives for the whole test case and is shared by every row of launchersGetTheCount.
    std::unique_ptr<PrivateSessionBus> m_bus;
};

void TestDockTile::initTestCase() {
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(m_bus->isRunning(), "dbus-daemon did not start");
}

QPoint TestDockTile::onTheDisc(const QString& label) {
    const QRect disc = BadgeImage::badgeRect(QSize(44, 44), label);
    // A quarter of the disc's height in from its left edge, on its centre row.
    return QPoint(disc.left() + disc.height() / 4, disc.center().y());
}

void TestDockTile::badgeIsDrawnInTheCorner_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("count") << "3";
    QTest::newRow("no bridge") << "!";
    QTest::newRow("two digits") << "12";
}

void TestDockTile::badgeIsDrawnInTheCorner() {
    QFETCH(QString, label);
    StatusItem item;
    item.setImage("lamps_symbol");
    const QImage plain = iconOf(item);
    // Before the badge this point is not red, so a red pixel there later must come from the badge.
    QVERIFY(!isBadgeRed(plain.pixel(onTheDisc(label))));

    DockTile tile(&item, noBus());
    tile.setBadgeLabel(label);
    QCOMPARE(tile.badgeLabel(), label);
    QCOMPARE(item.badgeLabel(), label);
    const QImage badged = iconOf(item);
    QCOMPARE(badged.size(), plain.size());
    QVERIFY(isBadgeRed(badged.pixel(onTheDisc(label))));
    // The disc's text is drawn in white.
    const QRect disc = BadgeImage::badgeRect(badged.size(), label);
    // The disc's corner is at (43, 0), the top-right pixel of a 44 by 44 icon.
    QCOMPARE(disc.topRight(), QPoint(43, 0));
    bool white = false;
    for (int x = disc.left(); x <= disc.right(); ++x)
        white = white || badged.pixelColor(x, disc.center().y()).lightness() > 200;
    QVERIFY(white);
    // Outside the disc the icon is as it was.
    QVERIFY(disc.bottom() < 40 && disc.left() > 0);
    for (int y = 0; y < badged.height(); ++y)
        for (int x = 0; x < badged.width(); ++x)
            if (!disc.contains(x, y))
                QCOMPARE(badged.pixel(x, y), plain.pixel(x, y));

    tile.setBadgeLabel(QString());
    // Clearing the label must restore the exact plain image.
    QCOMPARE(iconOf(item), plain);
}

void TestDockTile::badgeStaysWhileHighlighted() {
    StatusItem item;
    item.setImage("lamps_symbol");
    item.setAlternateImage("lamps_symbol-white");
    // In highlight mode the alternate image is shown while the menu is open, and the badge must be
    // drawn on it as well.
    item.setHighlightMode(true);
    DockTile tile(&item, noBus());
    tile.setBadgeLabel("2");
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    item.popUpStatusItemMenu(menu);
    QVERIFY(item.isHighlighted());
    QVERIFY(isBadgeRed(iconOf(item).pixel(onTheDisc("2"))));
    menu->close();
    // The badge must still be there after the menu closes and the highlight ends.
    QVERIFY(isBadgeRed(iconOf(item).pixel(onTheDisc("2"))));
}

void TestDockTile::badgeJoinsTheToolTip() {
    StatusItem item;
    DockTile tile(&item, noBus());
    tile.setBadgeLabel("!");
    QCOMPARE(item.trayIcon()->toolTip(), "!");
    item.setToolTip("Lumetta");
    // The label follows the tool tip after a newline. With the label cleared, only the tool tip is
    // left.
    QCOMPARE(item.trayIcon()->toolTip(), "Lumetta\n!");
    tile.setBadgeLabel("0");
    QCOMPARE(item.trayIcon()->toolTip(), "Lumetta\n0");
    tile.setBadgeLabel(QString());
    QCOMPARE(item.trayIcon()->toolTip(), "Lumetta");
}

void TestDockTile::launchersGetTheCount_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QVariantMap>("properties");
    // A number label gives a count with count-visible true. "!" and an empty label give
    // count-visible false and no count at all.
    QTest::newRow("count") << "3" << QVariantMap{{"count", qint64(3)}, {"count-visible", true}};
    QTest::newRow("none reachable") << "0" << QVariantMap{{"count", qint64(0)}, {"count-visible", true}};
    QTest::newRow("no bridge") << "!" << QVariantMap{{"count-visible", false}};
    QTest::newRow("no badge") << "" << QVariantMap{{"count-visible", false}};
}

void TestDockTile::launchersGetTheCount() {
    QFETCH(QString, label);
    QFETCH(QVariantMap, properties);
    // The listener records launcher-entry updates arriving on the private bus.
    LauncherEntryListener dock(m_bus->address());
    QVERIFY(dock.isListening());
    QSignalSpy updated(&dock, &LauncherEntryListener::updated);
    StatusItem item;
    DockTile tile(&item, m_bus->connect("tile"));
    tile.setBadgeLabel(label);
    // Waits up to five seconds for the update, since it arrives over the bus.
    QVERIFY(updated.wait(5000));
    // A single setBadgeLabel must produce exactly one update.
    QCOMPARE(dock.updates().size(), 1);
    const LauncherEntryListener::Update update = dock.updates().value(0);
    QCOMPARE(update.appUri, "application://lumetta.desktop");
    QCOMPARE(update.path, DockTile::launcherEntryPath());
    QCOMPARE(update.properties, properties);
}

QTEST_MAIN(TestDockTile)
#include "tst_docktile.moc"
