// Press-link registration with the bridge that discovery reported: one attempt a second until the
// bridge accepts a username, the user cancels or the search time is up. The username a bridge
// makes up is kept beside its host and stored only with the host, at Save, so that cancelling
// leaves the stored pair working.
#include "windows/PrefsDiscovery.h"

#include "bridge/DiscoveryLogTime.h"
#include "bridge/RZHue.h"
#include "model/SettingsKeys.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "windows/ProgressIndicator.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QString storedUsername() {
    return UserDefaults::standardUserDefaults().stringForKey(LumettaAPIUsernamePrefKey);
}

} // namespace

// The bridge makes the username up and names it in its reply; reading with it is what lets an
// attempt succeed. Any other bridge is read with the stored username.
QString PrefsDiscovery::usernameFor(const QString& host) const {
    return m_pairing.host == host && !m_pairing.username.isEmpty() ? m_pairing.username : storedUsername();
}

void PrefsDiscovery::foundHueAt(const QString& host, const std::shared_ptr<QString>& log) {
    m_discoveryLog = log;
    startAnimation(m_discoveryProgressIndicator);
    m_discoverySaveButton->setEnabled(false);
    m_discoveryStatusLabel->setText(QStringLiteral("Hue Found! Authenticating..."));

    const QPointer<PrefsDiscovery> self(this);
    RZHue::initWithHueHost(host, usernameFor(host))->readWithCompletion([self, host](auto, auto) {
        if (self)
            self->startRegistrationRetries(host);
    });
}

void PrefsDiscovery::startRegistrationRetries(const QString& host) {
    stopRegistrationRetries();
    // After Save or Cancel, retries for a late report would run unseen and never end.
    if (!m_discoverySheet->isVisible())
        return;
    m_registrationRound = std::make_shared<RegistrationRound>();
    m_timer = Timer::scheduledTimer(1.0, true, RunLoopMode::Default, this, [this, host] { createUsernameAt(host); });
}

void PrefsDiscovery::stopRegistrationRetries() {
    if (m_timer)
        m_timer->invalidate();
    m_registrationRound->ended = true;
}

void PrefsDiscovery::createUsernameAt(const QString& host) {
    appendToLog(QStringLiteral("%1: Attempting to authenticate to %2\n").arg(discoveryLogTime(), host));
    auto attempt = RZHue::initWithHueHost(host, usernameFor(host));
    const QPointer<PrefsDiscovery> self(this);
    auto round = m_registrationRound;
    attempt->readWithCompletion([self, attempt, round](const std::shared_ptr<RZHue>& read, auto) {
        // Attempts do not wait for each other; once the retries have ended (one was accepted, the
        // search time is up, the user cancelled), the slower ones are moot.
        if (!self || round->ended)
            return;
        if (read && read->authenticated()) {
            round->accepted = true;
            self->registrationAccepted(read);
        } else {
            self->registrationRefused(attempt, round);
        }
    });
}

void PrefsDiscovery::registrationAccepted(const std::shared_ptr<RZHue>& hue) {
    appendToLog(QStringLiteral("%1: Successfully authenticated\n").arg(discoveryLogTime()));
    stopRegistrationRetries();
    stopAnimation(m_discoveryProgressIndicator);
    m_discoverySaveButton->setEnabled(true);
    m_foundHueHost = hue->host();
    m_foundHueUsername = hue->username();
    m_discoveryStatusLabel->setText(QStringLiteral("Found Hue at %1, named '%2'!").arg(hue->host(), hue->name()));
    m_successCheckmarkImage->show();
    m_viewDiscoveryLogButton->show();
}

void PrefsDiscovery::registrationRefused(const std::shared_ptr<RZHue>& attempt,
                                         const std::shared_ptr<RegistrationRound>& round) {
    appendToLog(
        QStringLiteral("%1: Authentication failed, will try to create username\n UnPlug/RePlug your Hue Bridge\n")
            .arg(discoveryLogTime()));
    // A username the bridge makes up after another one was accepted would replace the working one.
    const QPointer<PrefsDiscovery> self(this);
    attempt->registerUsername([self, round, host = attempt->host()](const QString& assigned) {
        if (self && !round->accepted && !assigned.isEmpty())
            self->m_pairing = Pairing{host, assigned};
    });
    m_discoveryStatusLabel->setText(QStringLiteral("Press Button On Hue and Release it!"));
}

void PrefsDiscovery::appendToLog(const QString& line) {
    m_discoveryLog->append(line);
}
