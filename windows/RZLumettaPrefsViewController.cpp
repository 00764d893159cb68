// Creation and view loading of the preferences controller, and its actions handed to the panes.
#include "windows/RZLumettaPrefsViewController.h"

#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "platform/Timer.h"
#include "windows/PrefsAbout.h"
#include "windows/PrefsAccounts.h"
#include "windows/PrefsDiscovery.h"
#include "windows/PrefsLoginItem.h"
#include "windows/PrefsOptions.h"
#include "windows/PrefsPresets.h"
#include "windows/PrefsTouchlink.h"

#include <QWidget>

namespace {
// The loader finds the interface file by this name, which is the controller's own.
const QString interfaceName = QStringLiteral("RZLumettaPrefsViewController");
// Seconds from the first view load to the automatic discovery on a first run.
constexpr double firstRunDiscoveryDelay = 2.0;
} // namespace

// The constructor is private, so this is the only way to make a controller; make_shared cannot
// reach a private constructor, hence the plain new.
std::shared_ptr<RZLumettaPrefsViewController> RZLumettaPrefsViewController::init() {
    return std::shared_ptr<RZLumettaPrefsViewController>(new RZLumettaPrefsViewController());
}

// All six panes exist from construction on, before any view, so forwarded calls reach a pane even
// while the interface is not loaded; the login-item pane starts its watch here.
RZLumettaPrefsViewController::RZLumettaPrefsViewController()
    : m_discovery(std::make_unique<PrefsDiscovery>()), m_options(std::make_unique<PrefsOptions>()),
      m_accounts(std::make_unique<PrefsAccounts>()), m_loginItem(std::make_unique<PrefsLoginItem>()),
      m_presets(std::make_unique<PrefsPresets>()), m_touchlink(std::make_unique<PrefsTouchlink>()) {}

// Defined here, where the pane types are complete, since destroying a unique_ptr needs the full
// type.
RZLumettaPrefsViewController::~RZLumettaPrefsViewController() = default;

QWidget* RZLumettaPrefsViewController::view() {
    // Loads only while m_view is still null; once loadView has set it, later calls just return it.
    if (!m_view)
        loadView();
    return m_view;
}

void RZLumettaPrefsViewController::loadView() {
    InterfaceLoader loader(interfaceName);
    // The controller owns the loaded window from here on.
    m_window.reset(loader.load());
    m_view = loader.outlet<QWidget>(QStringLiteral("view"));
    // Every pane binds its outlets before connectActions, so no action can reach a pane whose
    // control pointers are still null.
    m_discovery->bindOutlets(loader);
    m_options->bindOutlets(loader);
    m_accounts->bindOutlets(loader);
    m_loginItem->bindOutlets(loader);
    m_presets->bindOutlets(loader);
    m_touchlink->bindOutlets(loader);
    connectActions(loader.fileName());

    // The flag is cleared before scheduling, so a later load never schedules a second automatic
    // discovery; the deferred call is tied to this controller.
    if (m_firstRun) {
        m_firstRun = false;
        dispatchAfter(firstRunDiscoveryDelay, this, [this] { startDiscovery(this); });
    }

    // Stored values go into the boxes only after the panes have bound them.
    showAboutTexts(loader);
    m_options->showStoredOptions();
    m_accounts->showStoredOptions();
}

void RZLumettaPrefsViewController::connectActions(const QString& fileName) {
    // Each entry ties an action name from the interface file to the method of the same name; the
    // sender is passed on but not read.
    connectInterfaceActions(
        m_window.get(), fileName,
        {
            {QStringLiteral("startDiscovery"), [this](QObject* sender) { startDiscovery(sender); }},
            {QStringLiteral("saveDiscovery"), [this](QObject* sender) { saveDiscovery(sender); }},
            {QStringLiteral("cancelDiscovery"), [this](QObject* sender) { cancelDiscovery(sender); }},
            {QStringLiteral("viewDiscoveryLog"), [this](QObject* sender) { viewDiscoveryLog(sender); }},
            {QStringLiteral("startAtLoginClicked"), [this](QObject* sender) { startAtLoginClicked(sender); }},
            {QStringLiteral("useBlackAndWhiteMenuBarIconsClicked"),
             [this](QObject* sender) { useBlackAndWhiteMenuBarIconsClicked(sender); }},
            {QStringLiteral("switchSleepMode"), [this](QObject* sender) { switchSleepMode(sender); }},
            {QStringLiteral("twitternotification"), [this](QObject* sender) { twitternotification(sender); }},
            {QStringLiteral("facebooknotification"), [this](QObject* sender) { facebooknotification(sender); }},
            {QStringLiteral("icloudswitch"), [this](QObject* sender) { icloudswitch(sender); }},
            {QStringLiteral("addPreset"), [this](QObject* sender) { addPreset(sender); }},
            {QStringLiteral("removePreset"), [this](QObject* sender) { removePreset(sender); }},
            {QStringLiteral("tableViewSelected"), [this](QObject* sender) { tableViewSelected(sender); }},
            {QStringLiteral("triggerTouchlink"), [this](QObject* sender) { triggerTouchlink(sender); }},
        });
}

void RZLumettaPrefsViewController::setStatusItem(StatusItem* statusItem) {
    // Only the options pane keeps the status item, and it can be set before the view is loaded.
    m_options->setStatusItem(statusItem);
}

void RZLumettaPrefsViewController::setDelegate(RZLumettaPrefsDelegate* delegate) {
    // Only the accounts pane receives the delegate.
    m_accounts->setDelegate(delegate);
}

// Discovery state is read from the discovery pane; the controller keeps none of its own.
std::shared_ptr<RZHueDiscover> RZLumettaPrefsViewController::dhd() const {
    return m_discovery->dhd();
}

QString RZLumettaPrefsViewController::foundHueHost() const {
    return m_discovery->foundHueHost();
}

QString RZLumettaPrefsViewController::foundHueUsername() const {
    return m_discovery->foundHueUsername();
}

std::shared_ptr<Timer> RZLumettaPrefsViewController::timer() const {
    return m_discovery->timer();
}

std::shared_ptr<QString> RZLumettaPrefsViewController::discoveryLog() const {
    return m_discovery->discoveryLog();
}

void RZLumettaPrefsViewController::startDiscovery(QObject*) {
    // Loads the view first, so the discovery pane's controls are bound before it uses them; the
    // first-run call from loadView finds it already loaded.
    view();
    m_discovery->startDiscovery();
}

void RZLumettaPrefsViewController::saveDiscovery(QObject*) {
    m_discovery->saveDiscovery();
}

void RZLumettaPrefsViewController::cancelDiscovery(QObject*) {
    m_discovery->cancelDiscovery();
}

void RZLumettaPrefsViewController::viewDiscoveryLog(QObject*) {
    m_discovery->viewDiscoveryLog();
}

void RZLumettaPrefsViewController::foundHueAt(const QString& host, const std::shared_ptr<QString>& log) {
    // A discovery report may come before the preferences were ever opened, so the view is loaded
    // first here as well.
    view();
    m_discovery->foundHueAt(host, log);
}

void RZLumettaPrefsViewController::useBlackAndWhiteMenuBarIconsClicked(QObject*) {
    m_options->useBlackAndWhiteMenuBarIconsClicked();
}

void RZLumettaPrefsViewController::switchSleepMode(QObject*) {
    m_options->switchSleepMode();
}

void RZLumettaPrefsViewController::icloudswitch(QObject*) {
    m_options->icloudswitch();
}

void RZLumettaPrefsViewController::twitternotification(QObject*) {
    m_accounts->twitternotification();
}

void RZLumettaPrefsViewController::facebooknotification(QObject*) {
    m_accounts->facebooknotification();
}

void RZLumettaPrefsViewController::startAtLoginClicked(QObject*) {
    m_loginItem->startAtLoginClicked();
}

bool RZLumettaPrefsViewController::willLaunchAtLogin() const {
    return m_loginItem->willLaunchAtLogin();
}

void RZLumettaPrefsViewController::setObjectValue(const QString& value, int row) {
    // Forwarded as is; the presets pane stores the name, saves, copies to the cloud when that
    // option is on, and reloads the table.
    m_presets->setObjectValue(value, row);
}

void RZLumettaPrefsViewController::addPreset(QObject*) {
    m_presets->addPreset();
}

void RZLumettaPrefsViewController::removePreset(QObject*) {
    m_presets->removePreset();
}

void RZLumettaPrefsViewController::tableViewSelected(QObject*) {
    m_presets->tableViewSelected();
}

void RZLumettaPrefsViewController::reloadPresetsTable() {
    m_presets->reloadPresetsTable();
}

void RZLumettaPrefsViewController::triggerTouchlink(QObject*) {
    // Each click starts a new search, even while one runs; only the newest one's answer stops the
    // progress indicator.
    m_touchlink->triggerTouchlink();
}

std::shared_ptr<RZHue> RZLumettaPrefsViewController::touchlinkHue() const {
    return m_touchlink->touchlinkHue();
}
