/*
 * Drives menus through Qt's own menu event handling. chooseEntry walks up from an entry to its top
 * menu and opens that menu. It then opens each submenu on the way with openSubmenuOf and presses
 * Return on the entry. The click and drag helpers send pointer events to a menu's window in its
 * coordinates, and knobInMenu gives them a slider knob's point.
 */
#include "MenuDriver.h"

#include "platform/Menu.h"
#include "platform/MenuItem.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

bool chooseEntry(MenuItem& item) {
    QList<MenuItem*> path{&item};
    Menu* top = item.menu();
    if (!top)
        return false;
    // Builds the path from the top down; for an entry two submenus deep it ends as [top entry,
    // middle entry, entry]. It stops with false when an entry on the way belongs to no menu.
    while (MenuItem* parent = top->supermenuItem()) {
        if (!parent->menu())
            return false;
        path.prepend(parent);
        top = parent->menu();
    }
    if (!top->isOpen())
        top->popUp(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(top->qMenu()))
        return false;
    for (MenuItem* entry : path) {
        // Every entry but the chosen one holds a submenu, and each must open in turn from the
        // outside in.
        if (entry != &item && !openSubmenuOf(*entry))
            return false;
    }
    item.menu()->qMenu()->setActiveAction(item.qAction());
    QTest::keyClick(item.menu()->qMenu(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

bool openSubmenuOf(MenuItem& item) {
    if (!item.menu() || !item.submenu())
        return false;
    item.menu()->qMenu()->setActiveAction(item.qAction());
    // qWaitFor uses its default timeout; the result is false when the submenu never opens or its
    // window is never exposed.
    return QTest::qWaitFor([&item] { return item.submenu()->isOpen(); }) &&
           QTest::qWaitForWindowExposed(item.submenu()->qMenu());
}

void clickInMenu(QMenu& menu, QPoint at) {
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void dragInMenu(QMenu& menu, QPoint from, QPoint to, int steps) {
    QWindow* window = menu.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, from + (to - from) * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

QPoint knobInMenu(const QSlider& slider, const QMenu& menu) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    // A horizontal slider is drawn reversed when inverted appearance and right-to-left layout
    // differ. A vertical one is drawn reversed unless inverted, because its minimum sits at the
    // bottom.
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (slider.layoutDirection() == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    option.subControls = QStyle::SC_All;
    const QRect knob = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    // Converts from the slider's coordinates to the menu's, the form clickInMenu and dragInMenu
    // take.
    return slider.mapTo(&menu, knob.center());
}
