// Creation and view loading of the preferences controller. The discovery sheet and the registration
// live in PrefsDiscovery.cpp and PrefsRegistration.cpp, the options in PrefsOptions.cpp,
// PrefsAccounts.cpp and PrefsLoginItem.cpp, the about texts in PrefsAbout.cpp, the presets table
// in PrefsPresets.cpp and touchlink in PrefsTouchlink.cpp.
#include "windows/RZLumettaPrefsViewController.h"

#include "model/SettingsKeys.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "platform/LoginItems.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {
const QString interfaceName = QStringLiteral("RZLumettaPrefsViewController");
constexpr double firstRunDiscoveryDelay = 2.0;
} // namespace

std::shared_ptr<RZLumettaPrefsViewController> RZLumettaPrefsViewController::init() {
    return std::shared_ptr<RZLumettaPrefsViewController>(new RZLumettaPrefsViewController());
}

RZLumettaPrefsViewController::RZLumettaPrefsViewController() : m_loginItems(std::make_unique<LoginItems>()) {
    connect(m_loginItems.get(), &LoginItems::changed, this, [this] {
        if (isViewLoaded())
            updateLaunchAtLoginCheckbox();
    });
}

RZLumettaPrefsViewController::~RZLumettaPrefsViewController() = default;

QWidget* RZLumettaPrefsViewController::view() {
    if (!m_view)
        loadView();
    return m_view;
}

void RZLumettaPrefsViewController::loadView() {
    InterfaceLoader loader(interfaceName);
    m_window.reset(loader.load());
    bindOutlets(loader);
    setUpPresetsTable();
    setUpPopover();
    connectActions(loader.fileName());

    if (m_firstRun) {
        m_firstRun = false;
        dispatchAfter(firstRunDiscoveryDelay, this, [this] { startDiscovery(this); });
    }

    const QVariant host = UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey);
    m_hueBridgeHostLabel->setText(host.isValid() ? host.toString() : QStringLiteral("None"));

    updateLaunchAtLoginCheckbox();
    setUpAboutTexts();
    setUpOptionControls();
}

void RZLumettaPrefsViewController::bindOutlets(InterfaceLoader& loader) {
    m_view = loader.outlet<QWidget>(QStringLiteral("view"));
    m_discoverySheet = loader.outlet<QDialog>(QStringLiteral("discoverySheet"));
    m_hueBridgeHostLabel = loader.outlet<QLabel>(QStringLiteral("hueBridgeHostLabel"));
    m_launchAtLoginCheckbox = loader.outlet<QCheckBox>(QStringLiteral("launchAtLoginCheckbox"));
    m_useBlackAndWhiteMenuBarIconsCheckbox =
        loader.outlet<QCheckBox>(QStringLiteral("useBlackAndWhiteMenuBarIconsCheckbox"));
    m_sleepMode = loader.outlet<QCheckBox>(QStringLiteral("sleepMode"));
    m_presetsTableView = loader.outlet<QTableView>(QStringLiteral("presetsTableView"));
    m_removePresetButton = loader.outlet<QPushButton>(QStringLiteral("removePresetButton"));
    m_creditsLabel = loader.outlet<QLabel>(QStringLiteral("creditsLabel"));
    m_sourceLinkLabel = loader.outlet<QLabel>(QStringLiteral("sourceLinkLabel"));
    m_versionLabel = loader.outlet<QLabel>(QStringLiteral("versionLabel"));
    m_triggerTouchlinkButton = loader.outlet<QPushButton>(QStringLiteral("triggerTouchlinkButton"));
    m_popoverController = loader.outlet<QFrame>(QStringLiteral("popoverController"));
    m_touchlinkStatusLabel = loader.outlet<QLabel>(QStringLiteral("touchlinkStatusLabel"));
    m_touchlinkMessageLabel = loader.outlet<QLabel>(QStringLiteral("touchlinkMessageLabel"));
    m_touchlinkProgressIndicator = loader.outlet<QProgressBar>(QStringLiteral("touchlinkProgressIndicator"));
    m_discoveryProgressIndicator = loader.outlet<QProgressBar>(QStringLiteral("discoveryProgressIndicator"));
    m_discoveryStatusLabel = loader.outlet<QLabel>(QStringLiteral("discoveryStatusLabel"));
    m_discoverySaveButton = loader.outlet<QPushButton>(QStringLiteral("discoverySaveButton"));
    m_successCheckmarkImage = loader.outlet<QLabel>(QStringLiteral("successCheckmarkImage"));
    m_viewDiscoveryLogButton = loader.outlet<QPushButton>(QStringLiteral("viewDiscoveryLogButton"));
    m_discoveryLogWindow = loader.outlet<QDialog>(QStringLiteral("discoveryLogWindow"));
    m_discoveryLogTextView = loader.outlet<QPlainTextEdit>(QStringLiteral("discoveryLogTextView"));
    m_twitterButton = loader.outlet<QCheckBox>(QStringLiteral("twitterButton"));
    m_facebookButton = loader.outlet<QCheckBox>(QStringLiteral("facebookButton"));
    m_iCloudButton = loader.outlet<QCheckBox>(QStringLiteral("iCloudButton"));
}

void RZLumettaPrefsViewController::connectActions(const QString& fileName) {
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
    // Closing the sheet by its window button or Escape is a Cancel, so no retries outlive it.
    connect(m_discoverySheet, &QDialog::rejected, this, [this] { cancelDiscovery(m_discoverySheet); });
}
