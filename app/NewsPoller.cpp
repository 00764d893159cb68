/*
 * Runs the two news polls, each first checking its option in the user defaults, and repeats both
 * every 60 s once startPolling is called. pollMentions asks for account access without waiting,
 * uses the last microblog account and fetches one mention, whose time decides whether `fresh`
 * runs. requestNotifications signs the graph request with the last social account if there is one
 * and passes on the raw body. Each reply checks through a QPointer that the poller still exists.
 */
#include "app/NewsPoller.h"

#include "app/NewsFreshness.h"
#include "model/SettingsKeys.h"
#include "platform/AccountStore.h"
#include "platform/Log.h"
#include "platform/MicroblogClient.h"
#include "platform/SocialRequest.h"
#include "platform/SocialSettings.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

constexpr double pollSeconds = 60.0;
// newestMentionTime reads only the first record, so one is enough.
constexpr int newestMentionOnly = 1;

bool optionOn(const QString& key) {
    return UserDefaults::standardUserDefaults().boolForKey(key);
}

} // namespace

NewsPoller::NewsPoller(QObject* parent) : QObject(parent) {}

void NewsPoller::pollMentions(std::function<void()> fresh) {
    if (!optionOn(LumettaTwitter))
        return;
    // The answer is not awaited: accounts the user lets us use show up from the next poll on.
    const AccountStore store;
    store.requestAccess(AccountType::Twitter, AccessOptions{}, [](bool, const QString&) {});
    const QList<Account> accounts = store.accounts(AccountType::Twitter);
    // Nothing is fetched then, and the line is logged again at every poll.
    if (accounts.isEmpty()) {
        logLine(QStringLiteral("No Twitter account, cannot login."));
        return;
    }
    // With several accounts the last one listed is used.
    const MicroblogClient client(accounts.last());
    // The credential check's outcome is not used; both handlers are empty.
    client.verifyCredentials([](const QString&) {}, [](const QString&) {});
    const QPointer<NewsPoller> self(this);
    client.fetchMentions(
        newestMentionOnly,
        [self, fresh = std::move(fresh)](const QJsonArray& mentions) {
            // `fresh` runs only while the poller exists and the mention is within the freshness
            // window.
            if (self &&
                NewsFreshness::isFresh(NewsFreshness::newestMentionTime(mentions), QDateTime::currentDateTimeUtc()))
                fresh();
        },
        [](const QString&) {});
}

void NewsPoller::requestNotifications(std::function<void(const QByteArray& body)> reply) {
    if (!optionOn(LumettaFacebook))
        return;
    // No access request here: the preferences ask when the option is switched on. Without an
    // account the request goes out unsigned, and its answer is read like any other.
    const QList<Account> accounts = AccountStore().accounts(AccountType::Facebook);
    const QUrl url = SocialSettings::read().graphURLWithPath(QStringLiteral("/me/notifications"));
    auto request = SocialRequest::requestForServiceType(AccountType::Facebook, "GET", url);
    if (!accounts.isEmpty())
        request->setAccount(accounts.last());
    const QPointer<NewsPoller> self(this);
    request->performRequestWithHandler(
        [self, reply = std::move(reply)](const QByteArray& body, const SocialResponse&, const QString&) {
            if (self)
                reply(body);
        });
}

void NewsPoller::startPolling(std::function<void()> pollMentions, std::function<void()> pollNotifications) {
    // Only both timers valid counts as polling; otherwise two new timers replace the old pointers.
    if (isPolling())
        return;
    // Common run-loop mode, unlike the default mode of the mode timers; both timers are tied to
    // this object.
    m_mentionsTimer = Timer::scheduledTimer(pollSeconds, true, RunLoopMode::Common, this, std::move(pollMentions));
    m_notificationsTimer =
        Timer::scheduledTimer(pollSeconds, true, RunLoopMode::Common, this, std::move(pollNotifications));
}

bool NewsPoller::isPolling() const {
    return m_mentionsTimer && m_mentionsTimer->isValid() && m_notificationsTimer && m_notificationsTimer->isValid();
}
