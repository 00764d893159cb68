// The status menu: rebuilt from scratch each time, popped up under the tray item.
#include "app/RZLumettaAppDelegate.h"

#include "platform/Application.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"

void RZLumettaAppDelegate::pingTimerDidFire() {
    m_NumberofActiveLights = 0;
    m_statusBarMenu = Menu::create(QStringLiteral("Lumetta"));
    // A menu can outlive this object while it is still held open.
    const QPointer<RZLumettaAppDelegate> self(this);
    m_statusBarMenu->addItem(
        localized("Preferences..."),
        [self](MenuItem*) {
            if (self)
                self->preferences();
        },
        QStringLiteral("P"));
    m_statusBarMenu->addItem(
        localized("Quit"), [](MenuItem*) { Application::shared().terminate(); }, QStringLiteral("Q"));
    m_statusItem->setMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::toggleMenu() {
    if (!Application::shared().isActive()) {
        Application::shared().activateIgnoringOtherApps(true);
        return;
    }
    pingTimerDidFire();
    m_statusItem->popUpStatusItemMenu(m_statusBarMenu);
}

void RZLumettaAppDelegate::applicationDidBecomeActive() {
    // Activation may come before the launch has made the item.
    if (m_statusItem)
        m_statusItem->popUpStatusItemMenu(m_statusBarMenu);
}
