#include "MenuDriver.h"

#include "platform/Menu.h"
#include "platform/MenuItem.h"

#include <QtTest>

bool chooseEntry(MenuItem& item) {
    QList<MenuItem*> path{&item};
    Menu* top = item.menu();
    if (!top)
        return false;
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
        entry->menu()->qMenu()->setActiveAction(entry->qAction());
        if (entry != &item && !QTest::qWaitFor([entry] { return entry->submenu()->isOpen(); }))
            return false;
    }
    QTest::keyClick(item.menu()->qMenu(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}
