// The news polls of the application: mentions and notifications read from fake services on
// loopback through test accounts, and all lamps of a simulated bridge flashed on fresh news.
#include "app/RZLumettaAppDelegate.h"
#include "model/SettingsKeys.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "support/FakeSocialServices.h"
#include "support/LampRequests.h"
#include "support/LoopbackAddresses.h"
#include "support/StoredBridgeFixture.h"
#include "support/TestAccountProvider.h"
#include "support/WaitOnClock.h"

#include <QtTest>

namespace {

// The header the fake services expect from the account named ann; the tests that add zoe before
// ann compare against it to show that the last account signs the request.
const QByteArray annToken = "Bearer token-for-ann";

// Times are set relative to the real current UTC time because freshness is judged against the
// moment of the poll; a negative count gives a time in the future.
QDateTime secondsAgo(qint64 seconds) {
    return QDateTime::currentDateTimeUtc().addSecs(-seconds);
}

} // namespace

class TestNewsPolls : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before all test functions, so this speed factor holds for every wait
    // on the clock below.
    void initTestCase() { Clock::setSpeedFactor(60); }
    void init();
    void cleanup();

    void mentionPoll_data();
    void mentionPoll();
    void noTwitterAccount();
    void notificationsPoll_data();
    void notificationsPoll();
    void optionsOffTouchNothing();
    void freshNewsFlashesAtEveryPoll();
    void startTimersPollsNowAndEveryMinuteAtOneRate();
    void flashLights_data();
    void flashLights();

private:
    void setOptions(bool twitter, bool facebook);
    // Waits until `path` of the fake services has been asked `count` times and whatever that set
    // off has ended; true when nothing more came in the half second after.
    bool settledAfter(const QString& path, int count);
    QList<int> lampsFlashed() const;

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<FakeSocialServices> m_services;
    std::shared_ptr<TestAccountProvider> m_accounts;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

// QtTest calls init before each test function, so each one starts with a new stored bridge, new
// fake services, a new account provider and a new delegate.
void TestNewsPolls::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>();
    m_services = std::make_unique<FakeSocialServices>();
    m_accounts = TestAccountProvider::install();
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
}

// Teardown runs in the reverse order of init, delegate first, so the delegate is gone before the
// provider, services and bridge it used are removed; the provider is uninstalled before its last
// reference is dropped.
void TestNewsPolls::cleanup() {
    m_delegate.reset();
    TestAccountProvider::uninstall();
    m_accounts.reset();
    m_services.reset();
    m_fixture.reset();
}

// These two stored flags decide whether the mention poll and the notification poll run at all.
void TestNewsPolls::setOptions(bool twitter, bool facebook) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(twitter, LumettaTwitter);
    defaults.setBool(facebook, LumettaFacebook);
}

bool TestNewsPolls::settledAfter(const QString& path, int count) {
    // Each step runs only if the one before succeeded; the final equality, rather than at least,
    // makes an extra request during the wait fail the check.
    return QTest::qWaitFor([&] { return m_services->web.requestsTo(path).size() >= count; }) && waitOnClock(30) &&
           BridgeFixture::waitUntilIdle() && m_services->web.requestsTo(path).size() == count;
}

// The lamp numbers sent the repeated-flash alert, in the order they came.
QList<int> TestNewsPolls::lampsFlashed() const {
    QList<int> lamps;
    // Only a body that is exactly the lselect alert counts; a write that carries any further key
    // is left out.
    for (const LampRequest& write : stateWrites(m_fixture->bridge.sim))
        if (write.body == QJsonObject{{"alert", "lselect"}})
            lamps << write.lamp;
    return lamps;
}

void TestNewsPolls::mentionPoll_data() {
    QTest::addColumn<QJsonArray>("mentions");
    QTest::addColumn<bool>("flashes");
    const auto madeAt = [](const QDateTime& time) {
        return QJsonArray{QJsonObject{{"created_at", FakeSocialServices::microblogTime(time)}}};
    };
    // Ten seconds old and a minute ahead both lie inside the 120-second window; five minutes old
    // lies outside it.
    QTest::newRow("10 s old") << madeAt(secondsAgo(10)) << true;
    QTest::newRow("60 s in the future") << madeAt(secondsAgo(-60)) << true;
    QTest::newRow("5 minutes old") << madeAt(secondsAgo(300)) << false;
    // An empty list and a mention without created_at give no time, and so no flash.
    QTest::newRow("no mentions") << QJsonArray() << false;
    QTest::newRow("no time") << QJsonArray{QJsonObject{{"text", "hi"}}} << false;
}

// The newest mention only, asked for with the last account's token.
void TestNewsPolls::mentionPoll() {
    QFETCH(QJsonArray, mentions);
    QFETCH(bool, flashes);
    setOptions(true, false);
    // Two accounts are added, zoe before ann; the authorization check below shows that ann's
    // token, the last one's, is used.
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, "zoe"));
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, "ann"));
    m_services->setMentions(mentions);

    m_delegate->timerFireMethod();

    QVERIFY(settledAfter(FakeSocialServices::mentionsPath(), 1));
    const WebRequest asked = m_services->web.requestsTo(FakeSocialServices::mentionsPath()).first();
    // count=1 asks only for the newest mention.
    QCOMPARE(asked.query.queryItemValue("count"), QStringLiteral("1"));
    QCOMPARE(asked.query.queryItemValue("include_rts"), QStringLiteral("1"));
    QCOMPARE(asked.headers.value("authorization"), annToken);
    // Account access is asked for once per poll.
    QCOMPARE(m_accounts->accessRequests().size(), 1);
    // A flash reaches all three lamps of the stored bridge, in lamp order.
    QCOMPARE(lampsFlashed(), flashes ? (QList<int>{1, 2, 3}) : QList<int>());
}

void TestNewsPolls::noTwitterAccount() {
    setOptions(true, false);
    // Without an account, the fresh mention set here would flash if it were fetched, so an empty
    // request list shows that the poll stopped.
    m_services->setNewestMentionAt(secondsAgo(5));
    // ignoreMessage also fails the test if that info message is never logged.
    QTest::ignoreMessage(QtInfoMsg, "No Twitter account, cannot login.");

    m_delegate->timerFireMethod();

    // Access is still asked for once before the poll finds no account.
    QCOMPARE(m_accounts->accessRequests().size(), 1);
    QVERIFY(waitOnClock(30));
    QVERIFY(m_services->web.requests().isEmpty());
    // No bridge read shows that no flash was tried.
    QCOMPARE(m_fixture->reads(), 0);
}

void TestNewsPolls::notificationsPoll_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("withAccount");
    QTest::addColumn<bool>("flashes");
    const auto updatedAt = [](const QDateTime& time) {
        return QByteArray(R"({"data":[],"summary":{"updated_time":")") + FakeSocialServices::graphTime(time).toUtf8() +
               R"("}})";
    };
    QTest::newRow("updated 30 s ago") << updatedAt(secondsAgo(30)) << true << true;
    // Without an account the request goes out unsigned, and a fresh reply still flashes.
    QTest::newRow("updated 30 s ago, no account") << updatedAt(secondsAgo(30)) << false << true;
    QTest::newRow("updated an hour ago") << updatedAt(secondsAgo(3600)) << true << false;
    QTest::newRow("summary without updated_time") << QByteArray(R"({"summary":{"total_count":0}})") << true << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << true << false;
}

// Signed with the last account when there is one, unsigned otherwise; no access is asked for.
void TestNewsPolls::notificationsPoll() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, withAccount);
    QFETCH(bool, flashes);
    setOptions(false, true);
    if (withAccount) {
        m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "zoe"));
        m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    }
    m_services->web.setReply(FakeSocialServices::notificationsPath(), 200, reply);

    m_delegate->timerfacebook();

    QVERIFY(settledAfter(FakeSocialServices::notificationsPath(), 1));
    const WebRequest asked = m_services->web.requestsTo(FakeSocialServices::notificationsPath()).first();
    QCOMPARE(asked.method, QStringLiteral("GET"));
    // QMap::value gives an empty QByteArray for a missing header, which is what the unsigned case
    // expects.
    QCOMPARE(asked.headers.value("authorization"), withAccount ? annToken : QByteArray());
    // Unlike the mention poll, this poll never asks for account access.
    QVERIFY(m_accounts->accessRequests().isEmpty());
    QCOMPARE(lampsFlashed(), flashes ? (QList<int>{1, 2, 3}) : QList<int>());
}

void TestNewsPolls::optionsOffTouchNothing() {
    setOptions(false, false);
    // Accounts for both services are present, so the empty request lists come from the options
    // alone.
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, "ann"));
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));

    m_delegate->startTimers();
    // 130 clock seconds cover more than two minute periods of the timers.
    QVERIFY(waitOnClock(130));

    QVERIFY(m_accounts->accessRequests().isEmpty());
    QVERIFY(m_services->web.requests().isEmpty());
    QCOMPARE(m_fixture->reads(), 0);
}

// Nothing is remembered: the same fresh item flashes the lamps again at the next poll.
void TestNewsPolls::freshNewsFlashesAtEveryPoll() {
    setOptions(true, false);
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, "ann"));
    m_services->setNewestMentionAt(secondsAgo(5));

    m_delegate->timerFireMethod();
    // Waiting until the first poll has settled keeps its flash apart from the second one's.
    QVERIFY(settledAfter(FakeSocialServices::mentionsPath(), 1));
    m_delegate->timerFireMethod();
    QVERIFY(settledAfter(FakeSocialServices::mentionsPath(), 2));

    // Two polls of the same fresh mention give two full rounds of flashes.
    QCOMPARE(lampsFlashed(), (QList<int>{1, 2, 3, 1, 2, 3}));
}

// Each call polls both sources at once; the minute polls run as one pair however often it is called.
void TestNewsPolls::startTimersPollsNowAndEveryMinuteAtOneRate() {
    setOptions(true, true);
    // Only a Twitter account is added; the notification poll goes out unsigned without one.
    m_accounts->addAccount(TestAccountProvider::account(AccountType::Twitter, "ann"));
    const auto asked = [this] {
        return std::pair(m_services->web.requestsTo(FakeSocialServices::mentionsPath()).size(),
                         m_services->web.requestsTo(FakeSocialServices::notificationsPath()).size());
    };

    m_delegate->startTimers();
    m_delegate->startTimers();
    // Each of the two calls polls both sources at once, so two requests of each kind arrive first.
    QTRY_COMPARE(asked(), std::pair(qsizetype(2), qsizetype(2)));
    QVERIFY(waitOnClock(40));
    // 40 more clock seconds bring no further poll, so the second call did not start a second set
    // of timers.
    QCOMPARE(asked(), std::pair(qsizetype(2), qsizetype(2)));

    // The next minute brings one more request of each kind, not two.
    QTRY_COMPARE(asked(), std::pair(qsizetype(3), qsizetype(3)));
    QVERIFY(waitOnClock(30));
    QCOMPARE(asked(), std::pair(qsizetype(3), qsizetype(3)));
}

void TestNewsPolls::flashLights_data() {
    QTest::addColumn<QString>("bridge");
    QTest::addColumn<QList<int>>("flashed");
    // The flash reaches lamps 1 to 3 only when the bridge is reachable and the username is
    // accepted.
    QTest::newRow("bridge there") << "there" << QList<int>{1, 2, 3};
    QTest::newRow("bridge away") << "away" << QList<int>{};
    QTest::newRow("username not accepted") << "unknown user" << QList<int>{};
}

void TestNewsPolls::flashLights() {
    QFETCH(QString, bridge);
    QFETCH(QList<int>, flashed);
    if (bridge == QLatin1String("away"))
        UserDefaults::standardUserDefaults().setObject(refusedLoopbackHost(), LumettaHostPrefKey);
    if (bridge == QLatin1String("unknown user"))
        m_fixture->storeUnknownUsername();

    // makeflash is called with a null argument, as no menu item stands behind it here.
    m_delegate->makeflash(nullptr);

    // The wait on the clock lets a flash start before the test waits for the bridge to go idle.
    QVERIFY(waitOnClock(10));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(lampsFlashed(), flashed);
}

QTEST_MAIN(TestNewsPolls)
#include "tst_news_polls.moc"
