// The discovery sheet: searching, the end of the search time, Save, Cancel and the log window.
#include "windows/RZLumettaPrefsViewController.h"

#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/UserDefaults.h"
#include "windows/PrefsDiscoveryDelegate.h"
#include "windows/ProgressIndicator.h"
#include "windows/UserNotices.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int discoverySeconds = 30;
}

void RZLumettaPrefsViewController::startDiscovery(QObject*) {
    view();
    m_dhd = RZHueDiscover::initWithDelegate(std::make_shared<PrefsDiscoveryDelegate>(this));
    const QPointer<RZLumettaPrefsViewController> self(this);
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

void RZLumettaPrefsViewController::discoveryTimeHasElapsed() {
    m_dhd.reset();
    stopRegistrationRetries();
    stopAnimation(m_discoveryProgressIndicator);
    if (!m_foundHueHost.isNull())
        return;
    m_discoveryStatusLabel->setText(QStringLiteral("Failed to find Hue"));
    m_viewDiscoveryLogButton->show();
}

void RZLumettaPrefsViewController::saveDiscovery(QObject*) {
    // Without an accepted bridge there is nothing to store; the sheet only closes. The host and the
    // username it accepted go together, or the stored bridge would be read with another's username.
    if (!m_foundHueHost.isNull()) {
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(m_foundHueHost, LumettaHostPrefKey);
        if (!m_foundHueUsername.isEmpty())
            defaults.setObject(m_foundHueUsername, LumettaAPIUsernamePrefKey);
        synchronizeSettings(defaults);
        m_hueBridgeHostLabel->setText(m_foundHueHost);
    }
    stopAndDropDiscoverer();
    closeDiscoverySheet();
}

void RZLumettaPrefsViewController::cancelDiscovery(QObject*) {
    stopAndDropDiscoverer();
    stopRegistrationRetries();
    closeDiscoverySheet();
}

void RZLumettaPrefsViewController::viewDiscoveryLog(QObject*) {
    m_discoveryLogTextView->setPlainText(*m_discoveryLog);
    Application::setJoinsAllSpaces(m_discoveryLogWindow);
    Application::orderFront(m_discoveryLogWindow);
}

void RZLumettaPrefsViewController::stopAndDropDiscoverer() {
    if (m_dhd)
        m_dhd->stopDiscovery();
    m_dhd.reset();
}

void RZLumettaPrefsViewController::closeDiscoverySheet() {
    m_discoverySheet->hide();
}
