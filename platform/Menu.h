#pragma once

#include "platform/MenuWidget.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class Menu;
class MenuItem;
class QKeyEvent;
class QKeySequence;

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
// layer knows it (MenuTracking). Entries may be added while it is open; an open
// menu that grows stays inside its screen. While a menu is open, the key
// equivalents of its entries and of those of its submenus choose their entry as
// a click would: the menu closes, then the entry's action runs.
class Menu : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<Menu> create(const QString& title = {});
    ~Menu() override;

    // Entries appended while a batch lives go into the shown menu together when the last batch
    // ends, so an open menu lays itself out once for all of them.
    class Batch {
    public:
        explicit Batch(Menu& menu);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Menu& m_menu;
    };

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

    // Where a menu of a given size goes: the top left corner in global coordinates.
    using Placement = std::function<QPoint(QSize size)>;
    // Opens the menu at a point in global coordinates, or where the placement puts a menu of its
    // size, and returns at once. When the open menu grows, the placement places it again.
    void popUp(const QPoint& globalPosition);
    void popUp(Placement placement);
    bool isOpen() const { return m_tracking; }
    void close();

    QMenu* qMenu() const { return m_menu.get(); }

private:
    friend class MenuItem;
    explicit Menu(const QString& title);
    void opened();
    void closed();
    void showPendingItems();
    void keepOnScreen();
    Menu* rootMenu();
    bool chooseByKeyEquivalent(const QKeyEvent& event);
    MenuItem* itemWithKeyEquivalent(const QKeySequence& keys) const;
    // Runs the populator once; what it makes is the menu's content from the start, so even a
    // look at a const menu may make it.
    void populate() const;

    QString m_title;
    std::unique_ptr<MenuWidget> m_menu;
    QList<MenuItem*> m_items;
    // The last entries, added during a batch, that the QMenu does not show yet.
    qsizetype m_waitingCount = 0;
    int m_batchDepth = 0;
    Placement m_placement;
    bool m_placing = false;
    mutable std::function<void(Menu& menu)> m_populate;
    MenuDelegate* m_delegate = nullptr;
    MenuItem* m_supermenuItem = nullptr;
    bool m_tracking = false;
};
