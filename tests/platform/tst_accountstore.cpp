/*
 * Checks AccountStore against the system's accounts. With no provider installed, the lists checked
 * are empty and requests fail; with a TestAccountProvider installed, the store's lists, access
 * answers, request options and renewals come from it. Each test installs its own provider, and
 * cleanup() uninstalls it so nothing reaches the next test. Answers are caught into a shared
 * outcome by requestAccess() and waited for with QTRY_VERIFY, since they come later from the event
 * loop.
 */
#include "platform/AccountStore.h"
#include "support/TestAccountProvider.h"

#include <QThread>
#include <QtTest>

// The system's social accounts: none on Linux, a test provider's otherwise, with every answer
// handed to the GUI thread after the call that asked for it.
class TestAccountStore : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, so a provider installed by one test never answers the next.
    void cleanup() { TestAccountProvider::uninstall(); }
    void withoutProviderThereAreNoAccounts();
    void accountsAreListedByType();
    void accessAnswers_data();
    void accessAnswers();
    void accessRequestCarriesItsOptions();
    void answersFromAnotherThreadArriveOnTheGuiThread();
    void heldAnswerArrivesWhenGiven();
    void renewalReachesTheProvider_data();
    void renewalReachesTheProvider();

private:
    // answered stays false until the callback runs; thread records where the callback ran, to
    // compare with the GUI thread.
    struct AccessOutcome {
        bool answered = false;
        bool granted = false;
        QString error;
        QThread* thread = nullptr;
    };
    // Asks for access; the outcome is shared so that an answer after the test has ended harms nothing.
    static std::shared_ptr<AccessOutcome> requestAccess(const AccountStore& store, AccountType type,
                                                        const AccessOptions& options = {});
};

std::shared_ptr<TestAccountStore::AccessOutcome>
TestAccountStore::requestAccess(const AccountStore& store, AccountType type, const AccessOptions& options) {
    auto outcome = std::make_shared<AccessOutcome>();
    // The callback keeps its own reference to the outcome, so it may still write there after the
    // caller drops the pointer, as accessRequestCarriesItsOptions does.
    store.requestAccess(type, options, [outcome](bool granted, QString error) {
        *outcome = AccessOutcome{true, granted, error, QThread::currentThread()};
    });
    return outcome;
}

// Even an account the store never listed fails to renew when no provider is installed.
void TestAccountStore::withoutProviderThereAreNoAccounts() {
    AccountStore store;
    QVERIFY(store.accounts(AccountType::Twitter).isEmpty());
    QVERIFY(store.accounts(AccountType::Facebook).isEmpty());

    const auto access = requestAccess(store, AccountType::Facebook);
    QVERIFY2(!access->answered, "answered inside the call");
    QTRY_VERIFY(access->answered);
    QVERIFY(!access->granted);
    QCOMPARE(access->error, "This system keeps no Facebook accounts");

    // Captured by reference, so the wait below must end before the function returns.
    std::optional<RenewResult> renewed;
    store.renewCredentials(TestAccountProvider::account(AccountType::Facebook, "ann"),
                           [&](RenewResult result, QString) { renewed = result; });
    QTRY_VERIFY(renewed.has_value());
    QCOMPARE(*renewed, RenewResult::Failed);
}

void TestAccountStore::accountsAreListedByType() {
    // Added out of type order; each type's list keeps the order added, so "second" is the last
    // Twitter account.
    auto provider = TestAccountProvider::install();
    provider->addAccount(TestAccountProvider::account(AccountType::Twitter, "first"));
    provider->addAccount(TestAccountProvider::account(AccountType::Facebook, "book"));
    provider->addAccount(TestAccountProvider::account(AccountType::Twitter, "second"));
    const QList<Account> twitter = AccountStore().accounts(AccountType::Twitter);
    QCOMPARE(twitter.size(), 2);
    QCOMPARE(twitter.last().username, "second");
    QCOMPARE(AccountStore().accounts(AccountType::Facebook).value(0).username, "book");
}

// No set answer grants when an account is there; no account gives the store's own error; a false
// answer gives the error passed to setAccessAnswer.
void TestAccountStore::accessAnswers_data() {
    QTest::addColumn<bool>("hasAccount");
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("error");
    QTest::newRow("account there") << true << std::optional<bool>() << true << QString();
    QTest::newRow("no account") << false << std::optional<bool>() << false << "No account of that type";
    QTest::newRow("user declines") << true << std::optional<bool>(false) << false << "declined";
}

void TestAccountStore::accessAnswers() {
    QFETCH(bool, hasAccount);
    QFETCH(std::optional<bool>, answer);
    QFETCH(bool, granted);
    QFETCH(QString, error);
    auto provider = TestAccountProvider::install();
    if (hasAccount)
        provider->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    if (answer)
        provider->setAccessAnswer(AccountType::Facebook, *answer, "declined");
    // The store is a temporary gone before the answer comes, and the answer still arrives.
    const auto access = requestAccess(AccountStore(), AccountType::Facebook);
    QVERIFY2(!access->answered, "answered inside the call");
    QTRY_VERIFY(access->answered);
    QCOMPARE(access->granted, granted);
    QCOMPARE(access->error, error);
}

void TestAccountStore::accessRequestCarriesItsOptions() {
    auto provider = TestAccountProvider::install();
    // The outcomes are dropped at once; the shared outcome lets their later answers land
    // harmlessly.
    requestAccess(AccountStore(), AccountType::Facebook, AccessOptions{"1234567890123456", {"manage_notifications"}});
    requestAccess(AccountStore(), AccountType::Twitter);
    QCOMPARE(provider->accessRequests().size(), 2);
    const auto facebook = provider->accessRequests().at(0);
    QCOMPARE(facebook.type, AccountType::Facebook);
    QCOMPARE(facebook.options.facebookAppId, "1234567890123456");
    QCOMPARE(facebook.options.facebookPermissions, QStringList{"manage_notifications"});
    QCOMPARE(provider->accessRequests().at(1).type, AccountType::Twitter);
    // The Twitter request used default options, so no Facebook app id is recorded.
    QVERIFY(provider->accessRequests().at(1).options.facebookAppId.isEmpty());
}

void TestAccountStore::answersFromAnotherThreadArriveOnTheGuiThread() {
    auto provider = TestAccountProvider::install();
    provider->addAccount(TestAccountProvider::account(AccountType::Twitter, "ann"));
    // The provider answers from another thread, yet the recorded thread must be the GUI thread.
    provider->setAnswersFromAnotherThread(true);
    const auto access = requestAccess(AccountStore(), AccountType::Twitter);
    QTRY_VERIFY(access->answered);
    QVERIFY(access->granted);
    QCOMPARE(access->thread, QThread::currentThread());
}

void TestAccountStore::heldAnswerArrivesWhenGiven() {
    auto provider = TestAccountProvider::install();
    provider->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    // Held requests wait until answerHeldRequests(), whose answers then come through the event
    // loop.
    provider->setHoldsAccessAnswers(true);
    const auto access = requestAccess(AccountStore(), AccountType::Facebook);
    // An answer given at once would have been delivered by now.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!access->answered);
    provider->answerHeldRequests();
    QTRY_VERIFY(access->answered);
    QVERIFY(access->granted);
}

void TestAccountStore::renewalReachesTheProvider_data() {
    QTest::addColumn<RenewResult>("result");
    QTest::newRow("renewed") << RenewResult::Renewed;
    QTest::newRow("rejected") << RenewResult::Rejected;
}

void TestAccountStore::renewalReachesTheProvider() {
    QFETCH(RenewResult, result);
    auto provider = TestAccountProvider::install();
    const Account account = TestAccountProvider::account(AccountType::Facebook, "ann");
    provider->addAccount(account);
    provider->setRenewResult(result);
    // Answered from another thread, so the thread check below shows the store moves the answer to
    // the GUI thread.
    provider->setAnswersFromAnotherThread(true);
    std::optional<RenewResult> renewed;
    QThread* thread = nullptr;
    AccountStore().renewCredentials(account, [&](RenewResult answer, QString) {
        renewed = answer;
        thread = QThread::currentThread();
    });
    QTRY_VERIFY(renewed.has_value());
    QCOMPARE(*renewed, result);
    QCOMPARE(thread, QThread::currentThread());
    // value(0) gives a default Account if no renewal was recorded, so the compare fails instead of
    // crashing.
    QCOMPARE(provider->renewals().value(0).identifier, account.identifier);
}

QTEST_MAIN(TestAccountStore)
#include "tst_accountstore.moc"
