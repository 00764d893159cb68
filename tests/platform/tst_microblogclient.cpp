/*
 * Tests a client that fetches the newest mentions and verifies an account's credentials against a
 * fake web interface on loopback. Each test creates the fake first, so that the request goes to
 * it. A helper then makes one call on a temporary client and spins the event loop until a callback
 * fills a shared Outcome. The test checks that outcome and the requests the fake recorded. The
 * data-driven rows swap in failing replies, or leave no reply at all, to drive the error callback.
 */
#include "platform/MicroblogClient.h"
#include "support/FakeSocialServices.h"
#include "support/TestAccountProvider.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <optional>

// The microblog client against a fake web interface on loopback.
class TestMicroblogClient : public QObject {
    Q_OBJECT
private slots:
    void newestMentionIsFetchedSigned();
    void emptyMentionListIsASuccess();
    void failuresReachTheErrorCallback_data();
    void failuresReachTheErrorCallback();
    void credentialsVerified_data();
    void credentialsVerified();

private:
    // Filled by whichever callback fires. done() becomes true once any one of the three is set,
    // and that is the condition the waits poll.
    struct Outcome {
        std::optional<QJsonArray> mentions;
        std::optional<QString> username;
        std::optional<QString> error;
        bool done() const { return mentions || username || error; }
    };
    static Account account() { return TestAccountProvider::account(AccountType::Twitter, "ann"); }
    // Runs one call of a client that is gone before the reply comes.
    static std::shared_ptr<Outcome> fetchMentions();
    static std::shared_ptr<Outcome> verifyCredentials();
};

// The temporary client is destroyed at the end of its statement. The callbacks therefore capture
// the shared_ptr by value, so Outcome stays alive for a reply that arrives after that.
std::shared_ptr<TestMicroblogClient::Outcome> TestMicroblogClient::fetchMentions() {
    auto outcome = std::make_shared<Outcome>();
    MicroblogClient(account()).fetchMentions(
        1, [outcome](const QJsonArray& mentions) { outcome->mentions = mentions; },
        [outcome](const QString& error) { outcome->error = error; });
    // qWaitFor keeps processing events, which lets the reply be delivered. If it times out, qFail
    // marks the test failed, and the caller's checks on the empty outcome fail as well.
    if (!QTest::qWaitFor([&] { return outcome->done(); }, 10000))
        QTest::qFail("No answer within 10 s", __FILE__, __LINE__);
    return outcome;
}

// Same pattern as fetchMentions, with a username in place of a list.
std::shared_ptr<TestMicroblogClient::Outcome> TestMicroblogClient::verifyCredentials() {
    auto outcome = std::make_shared<Outcome>();
    MicroblogClient(account()).verifyCredentials([outcome](const QString& username) { outcome->username = username; },
                                                 [outcome](const QString& error) { outcome->error = error; });
    if (!QTest::qWaitFor([&] { return outcome->done(); }, 10000))
        QTest::qFail("No answer within 10 s", __FILE__, __LINE__);
    return outcome;
}

void TestMicroblogClient::newestMentionIsFetchedSigned() {
    FakeSocialServices fake;
    // Stated in UTC, so the expected text carries +0000.
    const QDateTime made = QDateTime(QDate(2024, 5, 4), QTime(10, 11, 12), Qt::UTC);
    fake.setNewestMentionAt(made);
    const auto outcome = fetchMentions();
    QVERIFY(outcome->mentions);
    QVERIFY(!outcome->error);
    QCOMPARE(outcome->mentions->size(), 1);
    QCOMPARE(outcome->mentions->at(0).toObject().value("created_at").toString(), "Sat May 04 10:11:12 +0000 2024");

    // The fake records each request by path. Exactly one GET is expected, with count 1 as passed
    // by the helper, include_rts 1, and the account's token as a bearer header.
    const QList<WebRequest> received = fake.web.requestsTo(FakeSocialServices::mentionsPath());
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.value(0).method, "GET");
    QCOMPARE(received.value(0).query.queryItemValue("count"), "1");
    QCOMPARE(received.value(0).query.queryItemValue("include_rts"), "1");
    QCOMPARE(received.value(0).headers.value("authorization"), "Bearer token-for-ann");
}

// No mention is set, so the reply is an empty list. It must still reach the success callback, not
// the error one.
void TestMicroblogClient::emptyMentionListIsASuccess() {
    FakeSocialServices fake;
    const auto outcome = fetchMentions();
    QVERIFY(outcome->mentions);
    QVERIFY(outcome->mentions->isEmpty());
}

void TestMicroblogClient::failuresReachTheErrorCallback_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("refused account") << 401 << QByteArray(R"({"errors":[{"code":89,"message":"Invalid token"}]})");
    QTest::newRow("not a list") << 200 << QByteArray(R"({"created_at":"Sat May 04 10:11:12 +0000 2024"})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    // Status 0 stands for no reply from the fake: the client's address is pointed at loopback port
    // 9 instead.
    QTest::newRow("no service") << 0 << QByteArray();
}

void TestMicroblogClient::failuresReachTheErrorCallback() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeSocialServices fake;
    if (status)
        fake.web.setReply(FakeSocialServices::mentionsPath(), status, body);
    else
        qputenv("LUMETTA_MICROBLOG_URL", "http://127.0.0.1:9");
    const auto outcome = fetchMentions();
    QVERIFY(outcome->error);
    QVERIFY(!outcome->mentions);
    // Error texts must never contain the bearer token.
    QVERIFY(!outcome->error->contains("token-for-ann"));
}

void TestMicroblogClient::credentialsVerified_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("username");
    QTest::newRow("accepted") << 200 << QByteArray(R"({"screen_name":"ann_on_air"})") << "ann_on_air";
    // A null username marks a row whose call must fail.
    QTest::newRow("refused") << 401 << QByteArray(R"({"errors":[]})") << QString();
    // A 200 reply without screen_name still counts as a failure.
    QTest::newRow("no name") << 200 << QByteArray("{}") << QString();
}

void TestMicroblogClient::credentialsVerified() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, username);
    FakeSocialServices fake;
    fake.web.setReply(FakeSocialServices::verifyCredentialsPath(), status, body);
    const auto outcome = verifyCredentials();
    QVERIFY(outcome->done());
    QCOMPARE(outcome->username.value_or(QString()), username);
    // An error must be present exactly when no username is expected.
    QCOMPARE(outcome->error.has_value(), username.isNull());
    // If no request was recorded, value(0) gives a default WebRequest with no header, and the
    // comparison fails.
    QCOMPARE(fake.web.requestsTo(FakeSocialServices::verifyCredentialsPath()).value(0).headers.value("authorization"),
             "Bearer token-for-ann");
}

QTEST_MAIN(TestMicroblogClient)
#include "tst_microblogclient.moc"
