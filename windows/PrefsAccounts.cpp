// The two news options: each checks for an account of its service and tells the user in an alert.
#include "windows/PrefsAccounts.h"

#include "model/SettingsKeys.h"
#include "platform/AccountStore.h"
#include "platform/InterfaceLoader.h"
#include "platform/Log.h"
#include "platform/SocialRequest.h"
#include "platform/SocialSettings.h"
#include "platform/UserDefaults.h"
#include "windows/RZLumettaPrefsDelegate.h"
#include "windows/StoreOption.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>

namespace {

const QString manageNotifications = QStringLiteral("manage_notifications");

// An informational alert with its single default button, over the preferences window.
class InformationalAlert : public QMessageBox {
    Q_OBJECT
public:
    explicit InformationalAlert(QWidget* window)
        : QMessageBox(QMessageBox::Information, QStringLiteral("Lumetta"), QString(), QMessageBox::Ok, window) {
        setDefaultButton(QMessageBox::Ok);
        // The texts name the account as its service gives it.
        setTextFormat(Qt::PlainText);
    }
};

} // namespace

void PrefsAccounts::bindOutlets(InterfaceLoader& loader) {
    m_window = loader.root();
    m_twitterButton = loader.outlet<QCheckBox>(QStringLiteral("twitterButton"));
    m_facebookButton = loader.outlet<QCheckBox>(QStringLiteral("facebookButton"));
}

void PrefsAccounts::showStoredOptions() {
    const auto& defaults = UserDefaults::standardUserDefaults();
    m_twitterButton->setChecked(defaults.boolForKey(LumettaTwitter));
    m_facebookButton->setChecked(defaults.boolForKey(LumettaFacebook));
}

// With an account the polls start before the alert opens, and so before the option is stored:
// those first polls still find it as it was.
void PrefsAccounts::twitternotification() {
    if (m_twitterButton->isChecked()) {
        logLine(QStringLiteral("Turn Twitter mention on"));
        const QList<Account> accounts = AccountStore().accounts(AccountType::Twitter);
        InformationalAlert alert(m_window);
        if (accounts.isEmpty() || accounts.last().username.isEmpty()) {
            alert.setText(QStringLiteral("Add a Twitter Account to the System Prefrences"));
            m_twitterButton->setChecked(false);
        } else {
            alert.setText(QStringLiteral("Logged into Twitter for %1").arg(accounts.last().username));
            if (m_delegate)
                m_delegate->startTimers();
        }
        alert.exec();
    }
    storeOption(m_twitterButton->isChecked(), LumettaTwitter);
}

// The alert opens before the answer to the access request is known; the answer fills it in while
// it is shown, and the box as it is when the user dismisses the alert is what is stored.
void PrefsAccounts::facebooknotification() {
    if (m_facebookButton->isChecked()) {
        logLine(QStringLiteral("Turn Facebook mention on"));
        InformationalAlert alert(m_window);
        const AccessOptions options{SocialSettings::read().facebookAppId, {manageNotifications}};
        const QPointer<PrefsAccounts> self(this);
        const QPointer<QMessageBox> shown(&alert);
        AccountStore().requestAccess(AccountType::Facebook, options, [self, shown](bool granted, const QString& error) {
            if (self)
                self->facebookAccessAnswered(granted, error, shown.data());
        });
        alert.exec();
    }
    storeOption(m_facebookButton->isChecked(), LumettaFacebook);
    if (m_delegate) {
        m_delegate->timerfacebook();
        m_delegate->timerFireMethod();
        m_delegate->startTimers();
    }
}

// `alert` is null once the user has dismissed it. Access granted without an account to use is
// no login either.
void PrefsAccounts::facebookAccessAnswered(bool granted, const QString& error, QMessageBox* alert) {
    const QList<Account> accounts = granted ? AccountStore().accounts(AccountType::Facebook) : QList<Account>();
    if (accounts.isEmpty()) {
        logLine(QStringLiteral("Error %1").arg(error.isNull() ? QStringLiteral("(null)") : error));
        if (alert)
            alert->setText(QStringLiteral("Add a Facebook Account to the System Prefrences"));
        m_facebookButton->setChecked(false);
        logLine(QStringLiteral("Failed to Log In"));
        return;
    }
    const Account& account = accounts.last();
    if (alert)
        alert->setText(QStringLiteral("Logged into Facebook for %1").arg(account.username));
    const QUrl url = SocialSettings::read().graphURLWithPath(QStringLiteral("/me/notifications"));
    auto request = SocialRequest::requestForServiceType(AccountType::Facebook, "GET", url);
    request->setAccount(account);
    request->performRequestWithHandler(
        [](const QByteArray&, const SocialResponse&, const QString&) { refreshFacebook(); });
    m_facebookButton->setChecked(true);
}

void PrefsAccounts::refreshFacebook() {
    const AccountStore store;
    const QList<Account> accounts = store.accounts(AccountType::Facebook);
    if (!accounts.isEmpty())
        store.renewCredentials(accounts.first(), [](RenewResult, const QString&) {});
}

#include "PrefsAccounts.moc"
