#pragma once

#include "platform/Account.h"

#include <QJsonArray>
#include <QString>

#include <functional>

// A client of the microblog's web interface (version 1.1) whose requests are signed with one of
// the system's microblog accounts. Callbacks run later on the GUI thread, exactly one of the two
// per call; the client need not outlive its calls. Where the service lives: SocialSettings.
class MicroblogClient {
public:
    explicit MicroblogClient(Account account);

    using Failure = std::function<void(const QString& error)>;

    // Whether the service accepts the account; success gets the account's user name.
    void verifyCredentials(std::function<void(const QString& username)> success, Failure failure) const;

    // The newest `count` mentions of the account, newest first: records holding "created_at",
    // retweets included.
    void fetchMentions(int count, std::function<void(const QJsonArray& mentions)> success, Failure failure) const;

private:
    void get(const QString& path, const QMap<QString, QString>& parameters,
             std::function<void(const QByteArray& body)> success, Failure failure) const;

    Account m_account;
};
