/*
 * Tests StatusItem, the tray icon wrapper: how activations run its actions when it has no menu,
 * and how it opens a menu instead when it has one. Further tests cover the menuWillOpen callback
 * that may swap the menu just before opening, the alternate image shown while the menu is open,
 * the item keeping an open menu alive, the title used as tooltip fallback, and the icon showing
 * only once an image is set. cleanup() flushes deferred deletions, so objects released with
 * deleteLater in one test are gone before the next.
 */
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"

#include <QtTest>

class TestStatusItem : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void itemWithoutMenuRunsActions_data();
    void itemWithoutMenuRunsActions();
    void itemWithMenuOpensItInsteadOfAction();
    void menuMayBeReplacedJustBeforeAClickOpensIt();
    void highlightShowsWhileMenuIsOpen_data();
    void highlightShowsWhileMenuIsOpen();
    void openMenuIsKeptUntilClosed();
    void titleStandsInForMissingToolTip();
    void iconShowsOnceItHasImage();
};

// Trigger and Context run the single action, DoubleClick runs only the double action, and
// MiddleClick runs nothing. A disabled item ignores every activation. ran accumulates, so an
// action that ran twice would show up as "actionaction".
void TestStatusItem::itemWithoutMenuRunsActions_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("expected");
    QTest::newRow("click") << QSystemTrayIcon::Trigger << true << "action";
    QTest::newRow("right click") << QSystemTrayIcon::Context << true << "action";
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << true << "double";
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << true << "";
    QTest::newRow("disabled") << QSystemTrayIcon::Trigger << false << "";
}

void TestStatusItem::itemWithoutMenuRunsActions() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, enabled);
    QFETCH(QString, expected);
    StatusItem item;
    QString ran;
    item.setAction([&] { ran += "action"; });
    item.setDoubleAction([&] { ran += "double"; });
    item.setEnabled(enabled);
    item.activate(reason);
    QCOMPARE(ran, expected);
}

void TestStatusItem::itemWithMenuOpensItInsteadOfAction() {
    StatusItem item;
    item.setImage("lamps_symbol");
    bool actionRan = false;
    item.setAction([&] { actionRan = true; });
    auto menu = Menu::create("Lumetta");
    menu->addItem("Quit", [](MenuItem*) {});
    item.setMenu(menu);
    // menu() returns a raw pointer to the same Menu held by the shared_ptr that was passed in.
    QCOMPARE(item.menu(), menu.get());

    item.activate(QSystemTrayIcon::Trigger);
    QVERIFY(menu->isOpen());
    QVERIFY(!actionRan);
    // A second click, or a pop-up asked for while it is open, leaves it open where it is.
    const QPoint shownAt = menu->qMenu()->pos();
    item.activate(QSystemTrayIcon::DoubleClick);
    item.popUpStatusItemMenu(menu);
    QVERIFY(menu->isOpen());
    QCOMPARE(menu->qMenu()->pos(), shownAt);
    // Closing here keeps an open menu from outliving the test.
    menu->close();
}

void TestStatusItem::menuMayBeReplacedJustBeforeAClickOpensIt() {
    StatusItem item;
    item.setImage("lamps_symbol");
    auto stale = Menu::create("Lumetta");
    stale->addItem("Quit", [](MenuItem*) {});
    auto fresh = Menu::create("Lumetta");
    fresh->addItem("Quit", [](MenuItem*) {});
    int asked = 0;
    // The callback runs before the menu opens, and a setMenu call inside it takes effect for that
    // same click: the fresh menu opens and the stale one does not.
    item.setMenuWillOpen([&] {
        ++asked;
        item.setMenu(fresh);
    });
    item.setMenu(stale);
    item.activate(QSystemTrayIcon::Trigger);
    QCOMPARE(asked, 1);
    QVERIFY(fresh->isOpen());
    QVERIFY(!stale->isOpen());
    // A click on the icon while the menu is open changes nothing.
    item.activate(QSystemTrayIcon::Trigger);
    // The callback did not run again, because the click came while the menu was already open.
    QCOMPARE(asked, 1);
    fresh->close();
}

void TestStatusItem::highlightShowsWhileMenuIsOpen_data() {
    QTest::addColumn<bool>("highlightMode");
    QTest::newRow("highlight mode") << true;
    QTest::newRow("no highlight mode") << false;
}

void TestStatusItem::highlightShowsWhileMenuIsOpen() {
    QFETCH(bool, highlightMode);
    StatusItem item;
    item.setImage("lamps_symbol");
    item.setAlternateImage("lamps_symbol-white");
    item.setHighlightMode(highlightMode);
    // Icons are compared as the images of their 22-pixel pixmaps.
    const QImage normal = item.trayIcon()->icon().pixmap(22).toImage();
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});

    item.popUpStatusItemMenu(menu);
    QCOMPARE(item.isHighlighted(), highlightMode);
    // In highlight mode the icon shown while the menu is open differs from the normal one; without
    // highlight mode it stays the same. After closing, both the highlight and the normal image
    // come back.
    QCOMPARE(item.trayIcon()->icon().pixmap(22).toImage() != normal, highlightMode);
    menu->close();
    QVERIFY(!item.isHighlighted());
    QCOMPARE(item.trayIcon()->icon().pixmap(22).toImage(), normal);
}

void TestStatusItem::openMenuIsKeptUntilClosed() {
    StatusItem item;
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    // The QPointer turns null once the Menu is destroyed, which lets the test watch the menu's
    // lifetime.
    QPointer<Menu> watch = menu.get();
    item.popUpStatusItemMenu(menu);
    // With the test's shared_ptr gone and deferred deletes flushed, the menu must survive, because
    // the item holds the open menu.
    menu.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch.isNull());
    QVERIFY(watch->isOpen());
    watch->close();
    // After closing, the menu may be deleted through a posted event, so QTRY keeps the event loop
    // running while it polls.
    QTRY_VERIFY(watch.isNull());
}

void TestStatusItem::titleStandsInForMissingToolTip() {
    StatusItem item;
    // The leading space is kept as given in both the tooltip and the title.
    item.setTitle(" Unreachable");
    QCOMPARE(item.trayIcon()->toolTip(), " Unreachable");
    item.setToolTip("Lumetta");
    QCOMPARE(item.trayIcon()->toolTip(), "Lumetta");
    QCOMPARE(item.title(), " Unreachable");
}

void TestStatusItem::iconShowsOnceItHasImage() {
    // Any warning that matches either text fails the test, so setting an image must not warn, not
    // even before the main image exists.
    QTest::failOnWarning(QRegularExpression("No Icon set|No image named"));
    StatusItem item;
    item.setAlternateImage("lamps_symbol-white");
    // An alternate image alone does not show the icon.
    QVERIFY(!item.trayIcon()->isVisible());
    item.setImage("bulb");
    QVERIFY(item.trayIcon()->isVisible());
    QVERIFY(!item.trayIcon()->icon().isNull());
}

QTEST_MAIN(TestStatusItem)
#include "tst_statusitem.moc"
