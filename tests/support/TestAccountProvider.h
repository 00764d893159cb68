#pragma once

#include "platform/AccountProvider.h"

#include <QMap>
#include <QMutex>

#include <memory>

// Accounts for tests, where the system keeps none. By default an access request is granted when
// the provider holds an account of that type and refused otherwise; every request is recorded.
// install() makes it the provider of every account store made afterwards; uninstall() undoes that.
class TestAccountProvider : public AccountProvider {
public:
    static std::shared_ptr<TestAccountProvider> install();
    static void uninstall();

    // An account of `type` with a token made from the user name.
    static Account account(AccountType type, const QString& username);

    void addAccount(const Account& account);

    // Fixes the answer to access requests for `type`.
    void setAccessAnswer(AccountType type, bool granted, const QString& error = QString());
    // While held, access requests wait until answerHeldRequests().
    void setHoldsAccessAnswers(bool hold) { m_holdsAnswers = hold; }
    void answerHeldRequests();
    // Answers come from a thread of their own, as a desktop's account service's would.
    void setAnswersFromAnotherThread(bool on) { m_answersFromAnotherThread = on; }
    void setRenewResult(RenewResult result) { m_renewResult = result; }

    struct AccessRequest {
        AccountType type;
        AccessOptions options;
    };
    QList<AccessRequest> accessRequests() const;
    QList<Account> renewals() const;

    QList<Account> accounts(AccountType type) const override;
    void requestAccess(AccountType type, const AccessOptions& options,
                       std::function<void(bool granted, QString error)> answer) override;
    void renewCredentials(const Account& account,
                          std::function<void(RenewResult result, QString error)> answer) override;

private:
    void answer(std::function<void()> work) const;

    mutable QMutex m_mutex;
    QList<Account> m_accounts;
    QMap<AccountType, std::pair<bool, QString>> m_accessAnswers;
    bool m_holdsAnswers = false;
    bool m_answersFromAnotherThread = false;
    RenewResult m_renewResult = RenewResult::Renewed;
    QList<std::function<void()>> m_heldAnswers;
    QList<AccessRequest> m_accessRequests;
    QList<Account> m_renewals;
};
