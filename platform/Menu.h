#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class Menu;
class MenuItem;

// Told when a menu opens and when it has closed (after its tracking ended, before
// the chosen entry's action runs).
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuWillOpen(Menu* menu) = 0;
    virtual void menuDidClose(Menu* menu) = 0;
};

// A menu of MenuItems over a QMenu. Menus are shared: whoever still needs one
// (an open pop-up, a running read that appends to it) keeps it alive; the last
// owner's release deletes it once control is back in the event loop, so a menu
// may be dropped from its own delegate callbacks. While a menu is open the timer
// layer knows it (MenuTracking). Entries may be added while it is open.
class Menu : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<Menu> create(const QString& title = {});
    ~Menu() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // The menu takes ownership of the item.
    MenuItem* addItem(MenuItem* item);
    MenuItem* addItem(const QString& title, std::function<void(MenuItem*)> action = {},
                      const QString& keyEquivalent = {});
    MenuItem* addSeparatorItem();
    MenuItem* insertItem(MenuItem* item, int index);
    void removeItem(MenuItem* item);
    void removeAllItems();

    // Entries made when the menu is first looked into or opened, whichever comes first: a menu
    // with many seldom opened submenus is then quick to build. Entries added meanwhile come after.
    void setPopulator(std::function<void(Menu& menu)> populate) { m_populate = std::move(populate); }

    QList<MenuItem*> items() const;
    int numberOfItems() const { return int(items().size()); }
    MenuItem* itemAtIndex(int index) const;
    int indexOfItem(const MenuItem* item) const { return int(items().indexOf(item)); }
    // The first entry of that title, or null.
    MenuItem* itemWithTitle(const QString& title) const;

    // Not owned; the delegate must outlive the menu or be cleared first.
    void setDelegate(MenuDelegate* delegate) { m_delegate = delegate; }
    MenuDelegate* delegate() const { return m_delegate; }

    // The entry whose submenu this is, or null.
    MenuItem* supermenuItem() const { return m_supermenuItem; }

    // Opens the menu at a point in global coordinates and returns at once.
    void popUp(const QPoint& globalPosition);
    bool isOpen() const { return m_tracking; }
    void close();

    QMenu* qMenu() const { return m_menu.get(); }

private:
    friend class MenuItem;
    explicit Menu(const QString& title);
    void opened();
    void closed();
    // Runs the populator once; what it makes is the menu's content from the start, so even a
    // look at a const menu may make it.
    void populate() const;

    QString m_title;
    std::unique_ptr<QMenu> m_menu;
    QList<MenuItem*> m_items;
    mutable std::function<void(Menu& menu)> m_populate;
    MenuDelegate* m_delegate = nullptr;
    MenuItem* m_supermenuItem = nullptr;
    bool m_tracking = false;
};
