// The launch sequence and the first run.
#include "app/RZLumettaAppDelegate.h"

#include "app/MenuFreshness.h"
#include "bridge/RZHue.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/DockTile.h"
#include "platform/Menu.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotificationCenter.h"
#include "windows/MenuBarIcons.h"
#include "windows/RZLumettaPrefsViewController.h"
#include "windows/UserNotices.h"

#include <QWidget>

RZLumettaAppDelegate::RZLumettaAppDelegate() = default;

RZLumettaAppDelegate::~RZLumettaAppDelegate() {
    if (m_pvc)
        m_pvc->setDelegate(nullptr);
    if (m_statusBarMenu)
        m_statusBarMenu->setDelegate(nullptr);
}

void RZLumettaAppDelegate::applicationDidFinishLaunching() {
    createStatusItem();
    UserNotificationCenter::defaultUserNotificationCenter().setStatusItem(m_statusItem.get());
    copyBridgeSettingsIntoSuite();
    m_statusItem->setHighlightMode(true);
    endModesQuietly();
    startTimers();
    m_menuFreshness = std::make_unique<MenuFreshness>(
        m_modes, [this] { pingTimerDidFire(); }, [this] { return m_statusBarMenu->isOpen(); });
    pingTimerDidFire();
    tellOfFilesNotRead(); // the menu just built has loaded the stores
    Application::orderFront(m_window);
    Application::shared().activateIgnoringOtherApps(true);
    fileNotifications();
    m_pvc = RZLumettaPrefsViewController::init();
    m_pvc->setStatusItem(m_statusItem.get());
    m_pvc->setDelegate(this);
    showPreferencesOnFirstRun();
}

void RZLumettaAppDelegate::createStatusItem() {
    m_statusItem = std::make_unique<StatusItem>();
    // The icons the option names, as its box shows it.
    showMenuBarIcons(*m_statusItem,
                     UserDefaults::standardUserDefaults().boolForKey(LumettaUseBlackAndWhiteMenuBarIcons));
    m_statusItem->setEnabled(true);
    // The item belongs to this object and goes with it.
    m_statusItem->setAction([this] { toggleMenu(); });
    m_statusItem->setDoubleAction([this] { toggleMenu(); });
    m_statusItem->setMenuWillOpen([this] { m_menuFreshness->menuWillOpen(); });
    m_dockTile = std::make_unique<DockTile>(m_statusItem.get());
}

// The suite keeps a copy for other programs; an absent value removes the copy.
void RZLumettaAppDelegate::copyBridgeSettingsIntoSuite() {
    auto& standard = UserDefaults::standardUserDefaults();
    auto& suite = UserDefaults::suiteNamed(LumettaMirrorSuiteName);
    suite.setObject(standard.objectForKey(LumettaHostPrefKey), LumettaHostPrefKey);
    suite.setObject(standard.objectForKey(LumettaAPIUsernamePrefKey), LumettaAPIUsernamePrefKey);
    // When the first cannot be written, the second would fail alike.
    synchronizeSettingsAtLaunch(standard) && synchronizeSettingsAtLaunch(suite);
}

// Without a stored username and host the bridge still has to be found and paired with; a fresh
// username replaces any stored one, and discovery starts once the preferences are on screen.
void RZLumettaAppDelegate::showPreferencesOnFirstRun() {
    auto& defaults = UserDefaults::standardUserDefaults();
    if (defaults.objectForKey(LumettaAPIUsernamePrefKey).isValid() &&
        defaults.objectForKey(LumettaHostPrefKey).isValid())
        return;
    m_pvc->setFirstRun(true);
    defaults.setObject(RZHue::generateUsername(), LumettaAPIUsernamePrefKey);
    synchronizeSettingsAtLaunch(defaults);
    Application::orderFront(m_pvc->view()->window());
}
