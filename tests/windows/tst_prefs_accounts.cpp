// The two news options of the preferences: the account checks, their alerts, the access request
// to the social network and what is stored, against test accounts and fake services on loopback.
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "support/FakeSocialServices.h"
#include "support/IsolatedSettings.h"
#include "support/ModalAlerts.h"
#include "support/PrefsControls.h"
#include "support/ShownText.h"
#include "support/TestAccountProvider.h"
#include "windows/RZLumettaPrefsDelegate.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {

// The alert's text as it draws it.
QString shownAlertText(const QMessageBox& alert) {
    // "qt_msgbox_label" is the object name of the label inside a QMessageBox; if none is found,
    // the placeholder text makes the comparison fail with a readable value.
    const auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? shownText(*label) : QStringLiteral("(no label)");
}

// Records what the preferences ask of the application's delegate, and the state of things then.
class RecordingDelegate : public RZLumettaPrefsDelegate {
public:
    // Each call keeps whether a modal widget was open and what LumettaTwitter held at that moment.
    // The tests use this to prove what happened before the alert and before the option was stored.
    struct Call {
        QString name;
        bool alertOpen = false;
        QVariant twitterStored;
    };
    QList<Call> calls;
    QStringList names() const {
        QStringList list;
        for (const Call& call : calls)
            list << call.name;
        return list;
    }
    void startTimers() override { record(QStringLiteral("startTimers")); }
    void timerfacebook() override { record(QStringLiteral("timerfacebook")); }
    void timerFireMethod() override { record(QStringLiteral("timerFireMethod")); }

private:
    void record(const QString& name) {
        calls.append({name, QApplication::activeModalWidget() != nullptr,
                      UserDefaults::standardUserDefaults().objectForKey(LumettaTwitter)});
    }
};

// The expected Facebook poll calls, in the order they must arrive.
const QStringList facebookPollCalls{"timerfacebook", "timerFireMethod", "startTimers"};

QVariant stored(const QString& key) {
    return UserDefaults::standardUserDefaults().objectForKey(key);
}

} // namespace

class TestPrefsAccounts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twitterTicked_data();
    void twitterTicked();
    void twitterUntickedStoresOff();
    void facebookRefused_data();
    void facebookRefused();
    void facebookGrantedWhileAlertShows_data();
    void facebookGrantedWhileAlertShows();
    void facebookAnswerAfterDismissalStillSetsTheBox();
    void facebookUntickedStoresOffAndStillPolls();

private:
    // Clicks `box` and returns the text the alert showed when it opened, after dismissing it.
    QString clickAndDismiss(QCheckBox* box);

    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<FakeSocialServices> m_services;
    std::shared_ptr<TestAccountProvider> m_accounts;
    // The preferences controller keeps a pointer to this delegate, so the delegate stays a member
    // and outlives every controller; `init` only clears its calls.
    RecordingDelegate m_delegate;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
};

// Order matters: the settings, services and account provider are in place before the controller is
// created and given the delegate.
void TestPrefsAccounts::init() {
    m_settings = std::make_unique<IsolatedSettings>();
    m_services = std::make_unique<FakeSocialServices>();
    m_accounts = TestAccountProvider::install();
    m_delegate.calls.clear();
    m_pvc = RZLumettaPrefsViewController::init();
    m_pvc->setDelegate(&m_delegate);
    // The view is requested before any test looks up its controls.
    m_pvc->view();
}

// Teardown runs in the reverse order of `init`, so the controller goes before the provider it was
// created with is uninstalled.
void TestPrefsAccounts::cleanup() {
    m_pvc.reset();
    TestAccountProvider::uninstall();
    m_accounts.reset();
    m_services.reset();
    m_settings.reset();
}

QString TestPrefsAccounts::clickAndDismiss(QCheckBox* box) {
    // Kept if no alert opens, so a missing alert shows up as a clear mismatch.
    QString text = QStringLiteral("(no alert)");
    // The handler is registered before the click; it records the drawn text and accepts the alert.
    whenAlertShows([&text](QMessageBox* alert) {
        text = shownAlertText(*alert);
        alert->accept();
    });
    box->click();
    return text;
}

void TestPrefsAccounts::twitterTicked_data() {
    QTest::addColumn<QStringList>("usernames");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("on");
    QTest::newRow("no account") << QStringList() << "Add a Twitter Account to the System Prefrences" << false;
    // Only the last account's user name counts: "ann" followed by an empty name still gets the
    // no-account alert.
    QTest::newRow("the last one has no user name")
        << QStringList{"ann", ""} << "Add a Twitter Account to the System Prefrences" << false;
    QTest::newRow("one account") << QStringList{"ann"} << "Logged into Twitter for ann" << true;
    QTest::newRow("the last of several") << QStringList{"ann", "bob"} << "Logged into Twitter for bob" << true;
    // `shownText` returns the drawn text, so a name written as tags must show literally rather
    // than be rendered as bold.
    QTest::newRow("a user name that looks like markup")
        << QStringList{"<b>ann</b>"} << "Logged into Twitter for <b>ann</b>" << true;
}

// With an account the polls start before the alert opens and before the option is stored;
// without one nothing is polled and the option is stored as off.
void TestPrefsAccounts::twitterTicked() {
    QFETCH(QStringList, usernames);
    QFETCH(QString, alert);
    QFETCH(bool, on);
    for (const QString& name : usernames)
        m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, name));
    // The info message must be logged for the row to pass.
    QTest::ignoreMessage(QtInfoMsg, "Turn Twitter mention on");

    QCOMPARE(clickAndDismiss(prefsControl<QCheckBox>(*m_pvc, "twitterButton")), alert);

    QCOMPARE(prefsControl<QCheckBox>(*m_pvc, "twitterButton")->isChecked(), on);
    QCOMPARE(stored(LumettaTwitter), QVariant(on));
    if (!on) {
        QVERIFY(m_delegate.calls.isEmpty());
        return;
    }
    // Exactly one call. It was recorded with no modal open and LumettaTwitter still unset, which
    // proves the order that the comment above states.
    QCOMPARE(m_delegate.names(), QStringList{"startTimers"});
    QVERIFY(!m_delegate.calls.first().alertOpen);
    QCOMPARE(m_delegate.calls.first().twitterStored, QVariant());
    // Ticking Twitter never asks the account provider for access.
    QVERIFY(m_accounts->accessRequests().isEmpty());
}

void TestPrefsAccounts::twitterUntickedStoresOff() {
    // The option is stored as on and reloaded before building a fresh controller, so the box
    // starts ticked.
    UserDefaults::standardUserDefaults().setBool(true, LumettaTwitter);
    m_settings->reload();
    auto pvc = RZLumettaPrefsViewController::init();
    pvc->setDelegate(&m_delegate);
    pvc->view();
    QVERIFY(prefsControl<QCheckBox>(*pvc, "twitterButton")->isChecked());

    prefsControl<QCheckBox>(*pvc, "twitterButton")->click();

    QCOMPARE(stored(LumettaTwitter), QVariant(false));
    QVERIFY(m_delegate.calls.isEmpty());
    // Unticking opens no alert.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestPrefsAccounts::facebookRefused_data() {
    QTest::addColumn<bool>("hasAccount");
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::newRow("no account") << false << false;
    QTest::newRow("the user declined") << true << false;
    // Rows cover a missing account, an explicit refusal, and an answer delivered from a thread
    // other than the GUI thread.
    QTest::newRow("answered on another thread") << false << true;
}

void TestPrefsAccounts::facebookRefused() {
    QFETCH(bool, hasAccount);
    QFETCH(bool, fromAnotherThread);
    if (hasAccount) {
        m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
        m_accounts->setAccessAnswer(AccountType::Facebook, false, QStringLiteral("The user declined"));
    }
    m_accounts->setAnswersFromAnotherThread(fromAnotherThread);
    QTest::ignoreMessage(QtInfoMsg, "Turn Facebook mention on");
    // Refusals log an "Error ..." line and "Failed to Log In"; both must appear.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error .+")));
    QTest::ignoreMessage(QtInfoMsg, "Failed to Log In");

    QString text;
    whenAlertShows([&text](QMessageBox* alert) {
        // The alert can open before its text is set, so the handler waits for text before reading
        // it.
        QTRY_VERIFY(!alert->text().isEmpty());
        text = alert->text();
        alert->accept();
    });
    prefsControl<QCheckBox>(*m_pvc, "facebookButton")->click();

    // An explicit refusal shows the same text as having no account.
    QCOMPARE(text, QStringLiteral("Add a Facebook Account to the System Prefrences"));
    QVERIFY(!prefsControl<QCheckBox>(*m_pvc, "facebookButton")->isChecked());
    QCOMPARE(stored(LumettaFacebook), QVariant(false));
    // The poll calls happen even when access is refused.
    QCOMPARE(m_delegate.names(), facebookPollCalls);
    QCOMPARE(m_accounts->accessRequests().size(), 1);
    const AccessOptions options = m_accounts->accessRequests().first().options;
    // Each refusal still makes one access request: a sixteen-digit app id and only the
    // "manage_notifications" permission.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{16}$")).match(options.facebookAppId).hasMatch());
    QCOMPARE(options.facebookPermissions, QStringList{"manage_notifications"});
    // No request is sent to the notifications endpoint after a refusal.
    QVERIFY(m_services->web.requestsTo(FakeSocialServices::notificationsPath()).isEmpty());
}

void TestPrefsAccounts::facebookGrantedWhileAlertShows_data() {
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::newRow("on the GUI thread") << false;
    QTest::newRow("on another thread") << true;
}

// The alert opens empty; the answer fills it in and ticks the box while it shows. The signed
// request that follows asks for the credentials to be renewed once it is answered.
void TestPrefsAccounts::facebookGrantedWhileAlertShows() {
    QFETCH(bool, fromAnotherThread);
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "bob"));
    m_accounts->setAnswersFromAnotherThread(fromAnotherThread);
    // Answers wait until `answerHeldRequests` releases them, which lets the handler see the alert
    // before the answer arrives.
    m_accounts->setHoldsAccessAnswers(true);
    QTest::ignoreMessage(QtInfoMsg, "Turn Facebook mention on");

    QString textWhenOpened = QStringLiteral("(no alert)");
    QString textWhenAnswered;
    bool tickedWhileShown = false;
    whenAlertShows([&](QMessageBox* alert) {
        textWhenOpened = alert->text();
        // Unticking here first means `tickedWhileShown` can only be true if the answer itself
        // ticked the box.
        prefsControl<QCheckBox>(*m_pvc, "facebookButton")->setChecked(false);
        m_accounts->answerHeldRequests();
        QTRY_VERIFY(!alert->text().isEmpty());
        textWhenAnswered = alert->text();
        tickedWhileShown = prefsControl<QCheckBox>(*m_pvc, "facebookButton")->isChecked();
        alert->accept();
    });
    prefsControl<QCheckBox>(*m_pvc, "facebookButton")->click();

    QCOMPARE(textWhenOpened, QString());
    // With two accounts, the alert names the last one, "bob".
    QCOMPARE(textWhenAnswered, QStringLiteral("Logged into Facebook for bob"));
    QVERIFY(tickedWhileShown);
    QCOMPARE(stored(LumettaFacebook), QVariant(true));
    QCOMPARE(m_delegate.names(), facebookPollCalls);

    // The signed request and the renewal arrive asynchronously, so these checks retry until they
    // appear.
    QTRY_COMPARE(m_services->web.requestsTo(FakeSocialServices::notificationsPath()).size(), 1);
    const WebRequest graph = m_services->web.requestsTo(FakeSocialServices::notificationsPath()).first();
    QCOMPARE(graph.method, QStringLiteral("GET"));
    // The request uses bob's token, while the expected renewal below is for "ann".
    QCOMPARE(graph.headers.value("authorization"), QByteArray("Bearer token-for-bob"));
    QTRY_COMPARE(m_accounts->renewals().size(), 1);
    QCOMPARE(m_accounts->renewals().first().username, QStringLiteral("ann"));
}

// The option was stored as the box was at dismissal; the late answer only sets the box.
void TestPrefsAccounts::facebookAnswerAfterDismissalStillSetsTheBox() {
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    m_accounts->setHoldsAccessAnswers(true);
    QTest::ignoreMessage(QtInfoMsg, "Turn Facebook mention on");
    whenAlertShows([this](QMessageBox* alert) {
        // The box is off when the alert is dismissed, so false is stored.
        prefsControl<QCheckBox>(*m_pvc, "facebookButton")->setChecked(false);
        alert->accept();
    });
    prefsControl<QCheckBox>(*m_pvc, "facebookButton")->click();
    QCOMPARE(stored(LumettaFacebook), QVariant(false));

    m_accounts->answerHeldRequests();

    // The held answer is released only after dismissal; it ticks the box, and the stored option
    // stays false.
    QTRY_VERIFY(prefsControl<QCheckBox>(*m_pvc, "facebookButton")->isChecked());
    QCOMPARE(stored(LumettaFacebook), QVariant(false));
}

void TestPrefsAccounts::facebookUntickedStoresOffAndStillPolls() {
    // The box is ticked directly first, so the click below unticks it.
    prefsControl<QCheckBox>(*m_pvc, "facebookButton")->setChecked(true);

    prefsControl<QCheckBox>(*m_pvc, "facebookButton")->click();

    QCOMPARE(stored(LumettaFacebook), QVariant(false));
    QCOMPARE(m_delegate.names(), facebookPollCalls);
    // Unticking still runs the poll calls but asks for no access.
    QVERIFY(m_accounts->accessRequests().isEmpty());
}

QTEST_MAIN(TestPrefsAccounts)
#include "tst_prefs_accounts.moc"
