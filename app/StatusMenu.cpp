// The status menu: rebuilt from scratch each time, popped up under the tray item.
#include "app/RZLumettaAppDelegate.h"

#include "app/StatusMenuBuilder.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/CloudMirror.h"
#include "platform/DockTile.h"
#include "platform/Menu.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"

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
        m_statusItem->popUpStatusItemMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::menuWillOpen(Menu*) {
    Application::shared().activateIgnoringOtherApps(true);
}

void RZLumettaAppDelegate::menuDidClose(Menu*) {
    pingTimerDidFire();
    Application::shared().activateIgnoringOtherApps(false);
}

// The replaced menu may live on while a read still appends to it; it no longer reports here.
void RZLumettaAppDelegate::replaceStatusBarMenu(std::shared_ptr<Menu> menu) {
    if (m_statusBarMenu)
        m_statusBarMenu->setDelegate(nullptr);
    m_statusBarMenu = std::move(menu);
    m_statusItem->setMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::lampReadGaveNoLampList() {
    setRandomizing(false);
    m_dockTile->setBadgeLabel(QStringLiteral("!"));
}

void RZLumettaAppDelegate::lampCounted(int reachableLamps) {
    m_NumberofActiveLights = reachableLamps;
    m_dockTile->setBadgeLabel(QString::number(reachableLamps));
}
