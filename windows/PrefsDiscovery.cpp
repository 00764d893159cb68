// The stored host and the discovery sheet: searching, the end of the search time, Save, Cancel and
// the log window.
#include "windows/PrefsDiscovery.h"

#include "bridge/RZHueDiscover.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/InterfaceLoader.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "windows/PrefsDiscoveryDelegate.h"
#include "windows/ProgressIndicator.h"
#include "windows/UserNotices.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int discoverySeconds = 30;
}

void PrefsDiscovery::bindOutlets(InterfaceLoader& loader) {
    m_discoverySheet = loader.outlet<QDialog>(QStringLiteral("discoverySheet"));
    m_hueBridgeHostLabel = loader.outlet<QLabel>(QStringLiteral("hueBridgeHostLabel"));
    m_discoveryProgressIndicator = loader.outlet<QProgressBar>(QStringLiteral("discoveryProgressIndicator"));
    m_discoveryStatusLabel = loader.outlet<QLabel>(QStringLiteral("discoveryStatusLabel"));
    m_discoverySaveButton = loader.outlet<QPushButton>(QStringLiteral("discoverySaveButton"));
    m_successCheckmarkImage = loader.outlet<QLabel>(QStringLiteral("successCheckmarkImage"));
    m_viewDiscoveryLogButton = loader.outlet<QPushButton>(QStringLiteral("viewDiscoveryLogButton"));
    m_discoveryLogWindow = loader.outlet<QDialog>(QStringLiteral("discoveryLogWindow"));
    m_discoveryLogTextView = loader.outlet<QPlainTextEdit>(QStringLiteral("discoveryLogTextView"));
    // Closing the sheet by its window button or Escape is a Cancel, so no retries outlive it.
    connect(m_discoverySheet, &QDialog::rejected, this, [this] { cancelDiscovery(); });

    const QVariant host = UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey);
    m_hueBridgeHostLabel->setText(host.isValid() ? host.toString() : QStringLiteral("None"));
}

void PrefsDiscovery::startDiscovery() {
    m_dhd = RZHueDiscover::initWithDelegate(std::make_shared<PrefsDiscoveryDelegate>(this));
    const QPointer<PrefsDiscovery> self(this);
    std::weak_ptr<RZHueDiscover> run = m_dhd;
    m_dhd->discoverForDuration(discoverySeconds, [self, run](std::shared_ptr<QString> log) {
        // A run that was cancelled and replaced by a newer one must not end the newer one.
        if (!self || (self->m_dhd && self->m_dhd != run.lock()))
            return;
        self->m_discoveryLog = std::move(log);
        self->discoveryTimeHasElapsed();
    });
    startAnimation(m_discoveryProgressIndicator);
    m_discoveryStatusLabel->setText(QStringLiteral("Searching for Hue..."));
    m_successCheckmarkImage->hide();
    m_discoverySheet->open();
}

void PrefsDiscovery::discoveryTimeHasElapsed() {
    m_dhd.reset();
    stopRegistrationRetries();
    stopAnimation(m_discoveryProgressIndicator);
    if (!m_foundHueHost.isNull())
        return;
    m_discoveryStatusLabel->setText(QStringLiteral("Failed to find Hue"));
    m_viewDiscoveryLogButton->show();
}

void PrefsDiscovery::saveDiscovery() {
    // Without an accepted bridge there is nothing to store; the sheet only closes. The host and the
    // username it accepted go together, or the stored bridge would be read with another's username:
    // the host is stored only once the username is kept. A host the bridge was read at holds nothing
    // the settings file cannot carry.
    if (!m_foundHueHost.isNull()) {
        auto& defaults = UserDefaults::standardUserDefaults();
        const bool usernameKept =
            m_foundHueUsername.isEmpty() || storeSetting(defaults, m_foundHueUsername, LumettaAPIUsernamePrefKey);
        if (usernameKept && storeSetting(defaults, m_foundHueHost, LumettaHostPrefKey)) {
            synchronizeSettings(defaults);
            m_hueBridgeHostLabel->setText(m_foundHueHost);
        }
    }
    stopAndDropDiscoverer();
    closeDiscoverySheet();
}

void PrefsDiscovery::cancelDiscovery() {
    stopAndDropDiscoverer();
    stopRegistrationRetries();
    closeDiscoverySheet();
}

void PrefsDiscovery::viewDiscoveryLog() {
    m_discoveryLogTextView->setPlainText(*m_discoveryLog);
    Application::setJoinsAllSpaces(m_discoveryLogWindow);
    Application::orderFront(m_discoveryLogWindow);
}

void PrefsDiscovery::stopAndDropDiscoverer() {
    if (m_dhd)
        m_dhd->stopDiscovery();
    m_dhd.reset();
}

void PrefsDiscovery::closeDiscoverySheet() {
    m_discoverySheet->hide();
}
