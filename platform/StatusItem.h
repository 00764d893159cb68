#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class Menu;

// The application's item in the desktop's tray. An item with a menu opens that
// menu when clicked, and its action does not run (it pops up our own QMenu under
// the icon, never a context menu the desktop would draw itself, which would drop
// the sliders and charts inside entries); an item without menu runs its action
// on a click and its double action on a double click.
// With highlight mode on, the alternate image shows while the item's menu is open.
class StatusItem : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    // Images of the "Images" resources, by name.
    QString image() const { return m_image; }
    void setImage(const QString& name);
    QString alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QString& name);

    bool highlightMode() const { return m_highlightMode; }
    void setHighlightMode(bool on) { m_highlightMode = on; }

    // The action and double action, with their target bound in.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setDoubleAction(std::function<void()> action) { m_doubleAction = std::move(action); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The item shares ownership of its menu.
    Menu* menu() const { return m_menu.get(); }
    void setMenu(std::shared_ptr<Menu> menu) { m_menu = std::move(menu); }
    // Runs when a click is about to open the item's menu; it may give the item another menu.
    void setMenuWillOpen(std::function<void()> willOpen) { m_menuWillOpen = std::move(willOpen); }

    // Opens menu under the icon (above it when the tray is at the bottom) and
    // returns at once; the item holds the menu while it is open. A menu that is
    // open already stays where it is. As the open menu grows it is placed anew.
    void popUpStatusItemMenu(const std::shared_ptr<Menu>& menu);

    // A tray icon shows no text: the title is shown as the tool tip when no tool tip is set.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);

    // A short text ("3", "!") drawn in a corner of the icon and added to the tool tip; empty for none.
    QString badgeLabel() const { return m_badgeLabel; }
    void setBadgeLabel(const QString& label);

    // Whether the icon is highlighted now (its menu is open in highlight mode).
    bool isHighlighted() const { return m_highlighted; }

    // Handles an activation as the tray reports it; tests call it with the reasons a click gives.
    void activate(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }

private:
    void showIcon();
    void setHighlighted(bool on);
    void updateToolTip();

    std::unique_ptr<QSystemTrayIcon> m_tray;
    QString m_image;
    QString m_alternateImage;
    bool m_highlightMode = false;
    bool m_highlighted = false;
    bool m_enabled = true;
    std::function<void()> m_action;
    std::function<void()> m_doubleAction;
    std::function<void()> m_menuWillOpen;
    std::shared_ptr<Menu> m_menu;
    std::shared_ptr<Menu> m_openMenu;
    QString m_title;
    QString m_toolTip;
    QString m_badgeLabel;
};
