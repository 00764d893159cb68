#include "platform/StatusItem.h"

#include "platform/BadgeImage.h"
#include "platform/Images.h"
#include "platform/Menu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Under the icon, or above it when the icon sits in the lower half of its screen. A tray that
// tells nobody where its icons are (a StatusNotifierItem host) gets the menu at the pointer, which
// has just clicked the icon.
Menu::Placement popUpPlacement(const QRect& icon) {
    if (!icon.isValid())
        return [pointer = QCursor::pos()](QSize) { return pointer; };
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (screen && icon.center().y() > screen->geometry().center().y())
        return [icon](QSize menuSize) { return QPoint(icon.left(), icon.top() - menuSize.height()); };
    return [icon](QSize) { return icon.bottomLeft() + QPoint(0, 1); };
}

} // namespace

StatusItem::StatusItem(QObject* parent) : QObject(parent), m_tray(std::make_unique<QSystemTrayIcon>()) {
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, &StatusItem::activate);
}

StatusItem::~StatusItem() {
    if (m_openMenu)
        m_openMenu->qMenu()->disconnect(this);
}

void StatusItem::setImage(const QString& name) {
    m_image = name;
    showIcon();
}

void StatusItem::setAlternateImage(const QString& name) {
    m_alternateImage = name;
    showIcon();
}

void StatusItem::popUpStatusItemMenu(const std::shared_ptr<Menu>& menu) {
    if (!menu || menu->isOpen())
        return;
    if (m_openMenu && m_openMenu != menu)
        m_openMenu->qMenu()->disconnect(this);
    m_openMenu = menu;
    connect(menu->qMenu(), &QMenu::aboutToHide, this, [this] {
        m_openMenu->qMenu()->disconnect(this);
        setHighlighted(false);
        // Menus are deleted from the event loop, so the one closing now survives this.
        m_openMenu.reset();
    });
    setHighlighted(m_highlightMode);
    menu->popUp(popUpPlacement(m_tray->geometry()));
}

void StatusItem::setTitle(const QString& title) {
    m_title = title;
    updateToolTip();
}

void StatusItem::setToolTip(const QString& toolTip) {
    m_toolTip = toolTip;
    updateToolTip();
}

void StatusItem::setBadgeLabel(const QString& label) {
    m_badgeLabel = label;
    showIcon();
    updateToolTip();
}

void StatusItem::activate(QSystemTrayIcon::ActivationReason reason) {
    if (!m_enabled || reason == QSystemTrayIcon::MiddleClick)
        return;
    if (m_menu) {
        if (m_menuWillOpen && !m_menu->isOpen())
            m_menuWillOpen();
        popUpStatusItemMenu(m_menu);
        return;
    }
    const auto& action = reason == QSystemTrayIcon::DoubleClick ? m_doubleAction : m_action;
    if (action)
        action();
}

void StatusItem::showIcon() {
    const QString& name = m_highlighted && !m_alternateImage.isEmpty() ? m_alternateImage : m_image;
    // The tray shows an item only once it has an image.
    if (name.isEmpty())
        return;
    const QPixmap image = Images::image(name);
    m_tray->setIcon(QIcon(m_badgeLabel.isEmpty() ? image : BadgeImage::withBadge(image, m_badgeLabel)));
    if (!m_tray->isVisible())
        m_tray->show();
}

void StatusItem::setHighlighted(bool on) {
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    showIcon();
}

void StatusItem::updateToolTip() {
    const QString text = m_toolTip.isEmpty() ? m_title : m_toolTip;
    if (m_badgeLabel.isEmpty())
        m_tray->setToolTip(text);
    else
        m_tray->setToolTip(text.isEmpty() ? m_badgeLabel : text + u'\n' + m_badgeLabel);
}
