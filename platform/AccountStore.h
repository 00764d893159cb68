#pragma once

#include "platform/AccountProvider.h"

#include <functional>
#include <memory>

// The accounts the system keeps for social services. A Linux desktop keeps none, so by default
// the store has no provider: it lists no accounts, and every access request and renewal fails.
// A provider installed for the process (tests install one) gives the accounts.
//
// Completions never run inside the call that asked: they come later on the GUI thread, whichever
// thread the provider answered on. A store is cheap; make one where it is needed.
class AccountStore {
public:
    AccountStore();

    QList<Account> accounts(AccountType type) const;

    using AccessCompletion = std::function<void(bool granted, QString error)>;
    void requestAccess(AccountType type, const AccessOptions& options, AccessCompletion completion) const;

    using RenewCompletion = std::function<void(RenewResult result, QString error)>;
    void renewCredentials(const Account& account, RenewCompletion completion) const;

    // Stores made after this call use `provider`; null restores the default of none.
    static void setProvider(std::shared_ptr<AccountProvider> provider);

private:
    std::shared_ptr<AccountProvider> m_provider;
};
