// The status menu: rebuilt from scratch each time, popped up under the tray item.
#include "app/RZLumettaAppDelegate.h"

#include "app/MenuFreshness.h"
#include "app/StatusMenuBuilder.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/CloudMirror.h"
#include "platform/DockTile.h"
#include "platform/Menu.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"

#include <QTimer>

void RZLumettaAppDelegate::pingTimerDidFire() {
    m_NumberofActiveLights = 0;
    if (UserDefaults::standardUserDefaults().boolForKey(LumettaiCloud))
        CloudMirror::start();
    // The reads of a rebuild report back only while this object exists.
    const QPointer<RZLumettaAppDelegate> self(this);
    LampReadReport report{[self] {
                              if (self)
                                  self->lampReadGaveNoLampList();
                          },
                          [self](int reachable) {
                              if (self)
                                  self->lampCounted(reachable);
                          }};
    replaceStatusBarMenu(StatusMenuBuilder(this, std::move(report)).build(randomizing(), loopmode()));
    if (m_menuFreshness)
        m_menuFreshness->menuRebuilt();
}

void RZLumettaAppDelegate::toggleMenu() {
    if (!Application::shared().isActive()) {
        Application::shared().activateIgnoringOtherApps(true);
        return;
    }
    pingTimerDidFire();
    m_statusItem->popUpStatusItemMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::statusItemClick() {
    pingTimerDidFire();
    Application::shared().activateIgnoringOtherApps(true);
}

void RZLumettaAppDelegate::applicationDidBecomeActive() {
    // Activation may come before the launch has made the item.
    if (m_statusItem)
        popUpFreshMenu();
}

// The current menu, unless it is behind what was done since it was built.
void RZLumettaAppDelegate::popUpFreshMenu() {
    if (!m_statusBarMenu->isOpen())
        m_menuFreshness->menuWillOpen();
    m_statusItem->popUpStatusItemMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::menuWillOpen(Menu*) {
    Application::shared().activateIgnoringOtherApps(true);
}

// Qt closes a menu before it runs the chosen entry's action, so the new menu is built after that
// action; one that the action opened itself stays.
void RZLumettaAppDelegate::menuDidClose(Menu*) {
    QTimer::singleShot(0, this, [this] {
        if (!m_statusBarMenu->isOpen())
            pingTimerDidFire();
        Application::shared().activateIgnoringOtherApps(false);
    });
}

// The replaced menu may live on while a read still appends to it; it no longer reports here.
void RZLumettaAppDelegate::replaceStatusBarMenu(std::shared_ptr<Menu> menu) {
    if (m_statusBarMenu)
        m_statusBarMenu->setDelegate(nullptr);
    m_statusBarMenu = std::move(menu);
    m_statusItem->setMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::lampReadGaveNoLampList() {
    m_modes.endRandomQuietly();
    m_dockTile->setBadgeLabel(QStringLiteral("!"));
}

void RZLumettaAppDelegate::lampCounted(int reachableLamps) {
    m_NumberofActiveLights = reachableLamps;
    m_dockTile->setBadgeLabel(QString::number(reachableLamps));
}
