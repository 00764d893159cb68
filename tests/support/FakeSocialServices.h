#pragma once

#include "LoopbackWebService.h"

#include <QDateTime>
#include <QJsonArray>

#include <optional>

// The social network's graph interface and the microblog's web interface on loopback, with the
// environment pointing the application at them for the life of the object. Both answer from one
// service; until told otherwise, the notifications carry no summary, the mention list is empty and
// any account is accepted.
class FakeSocialServices {
public:
    FakeSocialServices();
    ~FakeSocialServices();

    static QString notificationsPath() { return QStringLiteral("/me/notifications"); }
    static QString mentionsPath() { return QStringLiteral("/1.1/statuses/mentions_timeline.json"); }
    static QString verifyCredentialsPath() { return QStringLiteral("/1.1/account/verify_credentials.json"); }

    // The graph's notifications reply with a summary last updated at `time`.
    void setNotificationsUpdatedAt(const QDateTime& time);
    // The microblog's mention list with one mention made at `time`.
    void setNewestMentionAt(const QDateTime& time);
    void setMentions(const QJsonArray& mentions);
    void setScreenName(const QString& screenName);

    // Times as the two services write them.
    static QString graphTime(const QDateTime& time);     // 2024-05-04T10:11:12+0000
    static QString microblogTime(const QDateTime& time); // Sat May 04 10:11:12 +0000 2024

    LoopbackWebService web;

private:
    std::optional<QByteArray> m_previousGraph;
    std::optional<QByteArray> m_previousMicroblog;
};
