#pragma once

#include <QString>

// The services whose accounts the system may keep, and whose web interfaces a signed request reaches.
enum class AccountType { Twitter, Facebook };

// One account of a service as the system keeps it. `accessToken` is the credential that signs
// requests: it never goes into a log line or an error text.
struct Account {
    AccountType accountType = AccountType::Twitter;
    QString identifier;
    QString username;
    QString accessToken;
};
