// The two news services' replies, over real HTTP on loopback: the simulated bridge stands in for
// the microblog and the social graph and answers the mention list and the notifications with the
// input, which the clients decode and the freshness test reads.
#include "FuzzSupport.h"
#include "app/NewsFreshness.h"
#include "platform/MicroblogClient.h"
#include "platform/SocialRequest.h"
#include "platform/SocialSettings.h"
#include "sim/SimBridge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>

namespace {

// The request paths the simulated bridge answers with each run's input: the mention list of the
// microblog and the notifications of the social graph.
const QString mentionsPath = QStringLiteral("/1.1/statuses/mentions_timeline.json");
const QString notificationsPath = QStringLiteral("/me/notifications");

// Built on the first run and kept for the whole process. Each run calls this first, so both
// environment variables name the bridge's loopback address before that run builds any client.
SimBridge& services() {
    static SimBridge* bridge = [] {
        auto* simulated = new SimBridge;
        if (!simulated->listen())
            Fuzz::fail("the stand-in services cannot listen on loopback");
        const QByteArray url = "http://" + simulated->hostWithPort().toUtf8();
        qputenv("LUMETTA_MICROBLOG_URL", url);
        qputenv("LUMETTA_SOCIAL_GRAPH_URL", url);
        return simulated;
    }();
    return *bridge;
}

// `answers` is taken by reference so the callbacks' increments are seen here. The replies only
// arrive while events are processed, so the loop pumps them in slices of at most 20 ms; the run
// fails after 20 seconds without the expected count.
void waitFor(const int& answers, int expected) {
    const QDeadlineTimer deadline(20000);
    while (answers < expected) {
        if (deadline.hasExpired())
            Fuzz::fail("a news reply never reached its callback");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimBridge& bridge = services();
    const QByteArray body = Fuzz::bytes(data, size);
    // The previous run's overrides are cleared first, so both paths answer with this run's body
    // and status 200 only.
    bridge.clearReplyOverrides();
    bridge.setReplyOverride(QStringLiteral("GET"), mentionsPath, 200, body);
    bridge.setReplyOverride(QStringLiteral("GET"), notificationsPath, 200, body);
    // Taken once, so both freshness tests measure against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();

    int answers = 0;
    const Account account{AccountType::Twitter, QStringLiteral("id"), QStringLiteral("ann"), QStringLiteral("token")};
    // The success and the failure callbacks each count one answer, so every request adds exactly
    // one whichever way it ends, and waitFor(answers, 2) returns once both requests have finished.
    MicroblogClient(account).fetchMentions(
        1,
        [&](const QJsonArray& mentions) {
            NewsFreshness::isFresh(NewsFreshness::newestMentionTime(mentions), now);
            ++answers;
        },
        [&](const QString&) { ++answers; });

    // The URL comes from settings read at this moment, after services() has set the environment.
    const QUrl url = SocialSettings::read().graphURLWithPath(notificationsPath);
    SocialRequest::requestForServiceType(AccountType::Facebook, "GET", url)
        ->performRequestWithHandler([&](const QByteArray& reply, const SocialResponse&, const QString&) {
            NewsFreshness::isFresh(NewsFreshness::notificationsUpdateTime(reply), now);
            ++answers;
        });

    waitFor(answers, 2);
    // Recorded requests are dropped so they do not pile up from run to run.
    bridge.clearRequests();
    return 0;
}
