#include "platform/Menu.h"

#include "platform/MenuItem.h"
#include "platform/Timer.h"

#include <utility>

std::shared_ptr<Menu> Menu::create(const QString& title) {
    return std::shared_ptr<Menu>(new Menu(title), [](Menu* menu) { menu->deleteLater(); });
}

Menu::Menu(const QString& title) : m_menu(std::make_unique<QMenu>()) {
    m_menu->setToolTipsVisible(true);
    setTitle(title);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &Menu::opened);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &Menu::closed);
}

Menu::~Menu() {
    m_menu->disconnect(this);
    if (m_tracking)
        MenuTracking::end();
    // Entries go before the QMenu that shows their actions.
    qDeleteAll(std::exchange(m_items, {}));
}

void Menu::setTitle(const QString& title) {
    m_title = title;
    m_menu->setTitle(title);
}

MenuItem* Menu::addItem(MenuItem* item) {
    return insertItem(item, numberOfItems());
}

MenuItem* Menu::addItem(const QString& title, std::function<void(MenuItem*)> action, const QString& keyEquivalent) {
    return addItem(new MenuItem(title, std::move(action), keyEquivalent));
}

MenuItem* Menu::addSeparatorItem() {
    return addItem(MenuItem::separatorItem());
}

MenuItem* Menu::insertItem(MenuItem* item, int index) {
    populate();
    if (item->m_menu)
        item->m_menu->removeItem(item);
    index = std::clamp(index, 0, numberOfItems());
    QAction* before = index < numberOfItems() ? m_items.at(index)->qAction() : nullptr;
    item->setParent(this);
    item->m_menu = this;
    m_items.insert(index, item);
    m_menu->insertAction(before, item->qAction());
    return item;
}

void Menu::removeItem(MenuItem* item) {
    populate();
    if (!m_items.removeOne(item))
        return;
    m_menu->removeAction(item->qAction());
    item->m_menu = nullptr;
    // The item may be the sender whose action is running now.
    item->setParent(nullptr);
    item->deleteLater();
}

void Menu::removeAllItems() {
    m_populate = {};
    while (!m_items.isEmpty())
        removeItem(m_items.last());
}

QList<MenuItem*> Menu::items() const {
    populate();
    return m_items;
}

MenuItem* Menu::itemAtIndex(int index) const {
    return index >= 0 && index < numberOfItems() ? m_items.at(index) : nullptr;
}

MenuItem* Menu::itemWithTitle(const QString& title) const {
    for (MenuItem* item : items()) {
        if (item->title() == title)
            return item;
    }
    return nullptr;
}

void Menu::popUp(const QPoint& globalPosition) {
    m_menu->popup(globalPosition);
}

void Menu::close() {
    m_menu->hide();
}

void Menu::opened() {
    populate();
    if (!m_tracking) {
        m_tracking = true;
        MenuTracking::begin();
    }
    if (m_delegate)
        m_delegate->menuWillOpen(this);
}

void Menu::closed() {
    if (m_tracking) {
        m_tracking = false;
        MenuTracking::end();
    }
    if (m_delegate)
        m_delegate->menuDidClose(this);
}

void Menu::populate() const {
    if (!m_populate)
        return;
    const auto fill = std::exchange(m_populate, {});
    fill(*const_cast<Menu*>(this));
}
