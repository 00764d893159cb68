#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class Timer;

// The two news sources, reached through the system's accounts: the newest mention of the microblog
// account and the social network's notifications. Each poll looks its option up first and does
// nothing while it is off. Replies that come after the poller is gone are dropped.
class NewsPoller : public QObject {
    Q_OBJECT
public:
    explicit NewsPoller(QObject* parent = nullptr);

    // One look at the newest mention; `fresh` runs when it is news now.
    void pollMentions(std::function<void()> fresh);
    // Sends the notifications request; `reply` gets its body later (empty when none came).
    void requestNotifications(std::function<void(const QByteArray& body)> reply);

    // Polls both sources every 60 seconds from now on, until the poller is gone. While a pair of
    // polls runs already another call starts nothing, so repeated calls never raise the rate.
    void startPolling(std::function<void()> pollMentions, std::function<void()> pollNotifications);
    bool isPolling() const;

private:
    std::shared_ptr<Timer> m_mentionsTimer;
    std::shared_ptr<Timer> m_notificationsTimer;
};
