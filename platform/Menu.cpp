#include "platform/Menu.h"

#include "platform/MenuItem.h"
#include "platform/Timer.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>

#include <utility>

std::shared_ptr<Menu> Menu::create(const QString& title) {
    return std::shared_ptr<Menu>(new Menu(title), [](Menu* menu) { menu->deleteLater(); });
}

Menu::Menu(const QString& title) : m_menu(std::make_unique<MenuWidget>()) {
    m_menu->setToolTipsVisible(true);
    m_menu->setKeyEquivalentHandler([this](const QKeyEvent& event) { return chooseByKeyEquivalent(event); });
    m_menu->setEntryViewHandler([](const QAction* action) -> QWidget* {
        const MenuItem* item = MenuItem::ofAction(action);
        return item ? item->view() : nullptr;
    });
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

Menu::Batch::Batch(Menu& menu) : m_menu(menu) {
    ++m_menu.m_batchDepth;
}

Menu::Batch::~Batch() {
    if (--m_menu.m_batchDepth == 0)
        m_menu.showPendingItems();
}

MenuItem* Menu::insertItem(MenuItem* item, int index) {
    populate();
    if (item->m_menu)
        item->m_menu->removeItem(item);
    index = std::clamp(index, 0, numberOfItems());
    const bool appending = index == numberOfItems();
    // Only appends wait for their batch: an entry put between others comes after those waiting.
    if (!appending)
        showPendingItems();
    item->setParent(this);
    item->m_menu = this;
    m_items.insert(index, item);
    if (appending && m_batchDepth > 0) {
        item->m_waiting = true;
        ++m_waitingCount;
        return item;
    }
    QAction* before = appending ? nullptr : m_items.at(index + 1)->qAction();
    m_menu->insertAction(before, item->qAction());
    keepOnScreen();
    return item;
}

// The waiting entries are the last ones of the menu.
void Menu::showPendingItems() {
    if (m_waitingCount == 0)
        return;
    const QList<MenuItem*> waiting = m_items.mid(m_items.size() - m_waitingCount);
    m_waitingCount = 0;
    m_menu->beginBatch();
    for (MenuItem* item : waiting) {
        item->m_waiting = false;
        m_menu->addAction(item->qAction());
    }
    m_menu->endBatch();
    keepOnScreen();
}

// An open menu that grew takes its new size where it is, or, when it would no longer fit on its
// screen there, is placed again, which also lets a menu taller than the screen scroll. Each size a
// QMenu takes lays out all its entries, so it takes only the one it keeps.
void Menu::keepOnScreen() {
    if (!m_menu->isVisible() || m_placing)
        return;
    const QSize size = m_menu->sizeHint();
    const QScreen* screen = m_menu->screen();
    if (!screen || screen->geometry().contains(QRect(m_menu->pos(), size))) {
        if (size != m_menu->size()) {
            m_menu->resize(size);
            m_menu->update();
        }
        return;
    }
    m_placing = true;
    m_menu->popup(m_placement ? m_placement(size) : m_menu->pos());
    m_placing = false;
}

void Menu::removeItem(MenuItem* item) {
    populate();
    if (!m_items.removeOne(item))
        return;
    if (item->m_waiting) {
        item->m_waiting = false;
        --m_waitingCount;
    }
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
    popUp([globalPosition](QSize) { return globalPosition; });
}

void Menu::popUp(Placement placement) {
    m_placement = std::move(placement);
    m_menu->popup(m_placement(m_menu->sizeHint()));
}

void Menu::close() {
    m_menu->hide();
}

void Menu::opened() {
    // Placing an open menu again is no new opening.
    if (m_placing)
        return;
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

Menu* Menu::rootMenu() {
    Menu* root = this;
    while (root->m_supermenuItem && root->m_supermenuItem->menu())
        root = root->m_supermenuItem->menu();
    return root;
}

bool Menu::chooseByKeyEquivalent(const QKeyEvent& event) {
    const QKeySequence keys(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    Menu* root = rootMenu();
    MenuItem* item = root->itemWithKeyEquivalent(keys);
    if (!item)
        return false;
    root->close();
    item->performAction();
    return true;
}

// Entries a populator has not made yet have no key equivalents to offer.
MenuItem* Menu::itemWithKeyEquivalent(const QKeySequence& keys) const {
    for (MenuItem* item : m_items) {
        if (item->isEnabled() && !item->keyEquivalent().isEmpty() && item->qAction()->shortcut() == keys)
            return item;
        if (const Menu* submenu = item->submenu()) {
            if (MenuItem* found = submenu->itemWithKeyEquivalent(keys))
                return found;
        }
    }
    return nullptr;
}

void Menu::populate() const {
    if (!m_populate)
        return;
    const auto fill = std::exchange(m_populate, {});
    fill(*const_cast<Menu*>(this));
}
