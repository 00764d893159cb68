/*
 * Wraps an optional account provider held once per process. Each store copies the provider when it
 * is made. Access and renewal completions are wrapped before any provider is asked, so even the
 * failure given at once when there is no provider reaches the caller only after the call has
 * returned.
 */
#include "platform/AccountStore.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// A static local gives one slot for the whole process, empty until setProvider fills it.
std::shared_ptr<AccountProvider>& processProvider() {
    static std::shared_ptr<AccountProvider> provider;
    return provider;
}

QString serviceName(AccountType type) {
    return type == AccountType::Facebook ? QStringLiteral("Facebook") : QStringLiteral("Twitter");
}

QString noAccountsError(AccountType type) {
    return QStringLiteral("This system keeps no %1 accounts").arg(serviceName(type));
}

// `completion` made to run later on the GUI thread, from its event loop, whichever thread calls it.
template <typename... Args> std::function<void(Args...)> onGuiThread(std::function<void(Args...)> completion) {
    return [completion = std::move(completion)](Args... args) {
        // Each argument is copied into the queued call, so it outlives the provider's call;
        // QCoreApplication::instance() picks the thread and loop that run it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [completion, args...] {
                // An empty completion is skipped rather than called.
                if (completion)
                    completion(args...);
            },
            Qt::QueuedConnection);
    };
}

} // namespace

AccountStore::AccountStore() : m_provider(processProvider()) {}

void AccountStore::setProvider(std::shared_ptr<AccountProvider> provider) {
    processProvider() = std::move(provider);
}

QList<Account> AccountStore::accounts(AccountType type) const {
    return m_provider ? m_provider->accounts(type) : QList<Account>();
}

void AccountStore::requestAccess(AccountType type, const AccessOptions& options, AccessCompletion completion) const {
    auto deliver = onGuiThread(std::move(completion));
    if (m_provider)
        m_provider->requestAccess(type, options, std::move(deliver));
    else
        deliver(false, noAccountsError(type));
}

void AccountStore::renewCredentials(const Account& account, RenewCompletion completion) const {
    auto deliver = onGuiThread(std::move(completion));
    if (m_provider)
        m_provider->renewCredentials(account, std::move(deliver));
    else
        deliver(RenewResult::Failed, noAccountsError(account.accountType));
}
