#pragma once

#include "platform/Account.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What an access request asks for. Facebook needs the application's identifier at the network
// and the permissions wanted; the other services take no options.
struct AccessOptions {
    QString facebookAppId;
    QStringList facebookPermissions;
};

enum class RenewResult { Renewed, Rejected, Failed };

// Where the account store's accounts come from: a desktop's account service, or a test.
// Answers may come on any thread, at any later time; the store hands them to the GUI thread.
class AccountProvider {
public:
    virtual ~AccountProvider() = default;

    // The accounts of `type` that the application may use now.
    virtual QList<Account> accounts(AccountType type) const = 0;
    // Asks the user whether the application may use the accounts of `type`; `answer` gets whether
    // access was granted and, when not, why.
    virtual void requestAccess(AccountType type, const AccessOptions& options,
                               std::function<void(bool granted, QString error)> answer) = 0;
    virtual void renewCredentials(const Account& account,
                                  std::function<void(RenewResult result, QString error)> answer) = 0;
};
