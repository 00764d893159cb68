/*
 * Fakes the platform's account provider. Tests add accounts and fix answers, and the application's
 * requests are recorded under one mutex and then answered through answer, either at once on the
 * calling thread or on a new thread. Access answers can instead be held in a list and released
 * later by answerHeldRequests. Callbacks always run with the mutex released, so they may call back
 * into the provider.
 */
#include "TestAccountProvider.h"

#include "platform/AccountStore.h"

#include <QThread>

std::shared_ptr<TestAccountProvider> TestAccountProvider::install() {
    auto provider = std::make_shared<TestAccountProvider>();
    AccountStore::setProvider(provider);
    return provider;
}

void TestAccountProvider::uninstall() {
    AccountStore::setProvider(nullptr);
}

Account TestAccountProvider::account(AccountType type, const QString& username) {
    return Account{type, QStringLiteral("id-") + username, username, QStringLiteral("token-for-") + username};
}

void TestAccountProvider::addAccount(const Account& account) {
    QMutexLocker lock(&m_mutex);
    m_accounts.append(account);
}

void TestAccountProvider::setAccessAnswer(AccountType type, bool granted, const QString& error) {
    QMutexLocker lock(&m_mutex);
    m_accessAnswers.insert(type, {granted, error});
}

void TestAccountProvider::answerHeldRequests() {
    QList<std::function<void()>> held;
    {
        QMutexLocker lock(&m_mutex);
        // The held answers are swapped out under the lock and answered outside it, so requests
        // that arrive while answering are held for the next call.
        held.swap(m_heldAnswers);
    }
    for (const auto& work : held)
        answer(work);
}

QList<TestAccountProvider::AccessRequest> TestAccountProvider::accessRequests() const {
    QMutexLocker lock(&m_mutex);
    return m_accessRequests;
}

QList<Account> TestAccountProvider::renewals() const {
    QMutexLocker lock(&m_mutex);
    return m_renewals;
}

QList<Account> TestAccountProvider::accounts(AccountType type) const {
    QMutexLocker lock(&m_mutex);
    QList<Account> ofType;
    for (const Account& account : m_accounts) {
        if (account.accountType == type)
            ofType.append(account);
    }
    return ofType;
}

void TestAccountProvider::requestAccess(AccountType type, const AccessOptions& options,
                                        std::function<void(bool granted, QString error)> answerWith) {
    // This is asked before locking: accounts() takes the same non-recursive mutex, so calling it
    // under the lock would deadlock.
    const bool hasAccount = !accounts(type).isEmpty();
    QMutexLocker lock(&m_mutex);
    m_accessRequests.append(AccessRequest{type, options});
    // Without a fixed answer, a request for a type that has an account is granted, and a request
    // for one that has none is refused with an error message.
    const auto [granted, error] =
        m_accessAnswers.value(type, {hasAccount, hasAccount ? QString() : QStringLiteral("No account of that type")});
    auto work = [answerWith = std::move(answerWith), granted, error] { answerWith(granted, error); };
    if (m_holdsAnswers) {
        m_heldAnswers.append(work);
        return;
    }
    lock.unlock();
    answer(work);
}

void TestAccountProvider::renewCredentials(const Account& account,
                                           std::function<void(RenewResult result, QString error)> answerWith) {
    QMutexLocker lock(&m_mutex);
    m_renewals.append(account);
    const RenewResult result = m_renewResult;
    lock.unlock();
    answer([answerWith = std::move(answerWith), result] {
        // Only Renewed comes with an empty error.
        answerWith(result, result == RenewResult::Renewed ? QString() : QStringLiteral("Renewal refused"));
    });
}

void TestAccountProvider::answer(std::function<void()> work) const {
    if (!m_answersFromAnotherThread) {
        work();
        return;
    }
    QThread* thread = QThread::create(std::move(work));
    // The thread object deletes itself once the work has run.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
