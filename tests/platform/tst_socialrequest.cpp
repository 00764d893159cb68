/*
 * Tests SocialRequest against a fake service on loopback and against raw socket servers, covering
 * request signing, how replies are delivered, transport failures, query parameters, and which URLs
 * may carry a credential. Every sending test goes through perform(), which sends the request,
 * drops its own reference, and spins the event loop until the handler has filled an Outcome. Each
 * _data function fills the columns that its test then reads by name with QFETCH. The
 * transport-failure test raises the Clock speed factor so that the exchange's timeout falls within
 * the wait, then sets it back to 1.
 */
#include "platform/SocialRequest.h"
#include "platform/Timer.h"
#include "support/FakeSocialServices.h"
#include "support/LoopbackAddresses.h"
#include "support/RawReplyServer.h"
#include "support/TestAccountProvider.h"
#include "support/TricklingServer.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// Signed requests to a social service, against a fake one on loopback.
class TestSocialRequest : public QObject {
    Q_OBJECT
private slots:
    void signedWithTheAccountsToken_data();
    void signedWithTheAccountsToken();
    void replyComesLaterOnTheGuiThread_data();
    void replyComesLaterOnTheGuiThread();
    void transportFailureGivesAnError_data();
    void transportFailureGivesAnError();
    void parametersTravelInTheQuery();
    void credentialsOnlyOverSafeRoutes_data();
    void credentialsOnlyOverSafeRoutes();

private:
    // Records what the handler was given. insideCall starts true and is overwritten with
    // !returned, so it stays true only if the handler ran before performRequestWithHandler
    // returned. handled stays false until the handler runs.
    struct Outcome {
        bool handled = false;
        bool insideCall = true;
        QByteArray data;
        SocialResponse response;
        QString error;
        QThread* thread = nullptr;
    };
    // Sends `request`, dropping every reference to it, and waits for the handler.
    static std::shared_ptr<Outcome> perform(std::shared_ptr<SocialRequest> request);
    static QUrl graph(const FakeSocialServices& fake) {
        return fake.web.baseURL().resolved(QUrl(FakeSocialServices::notificationsPath()));
    }
};

// The Outcome is held through a shared_ptr that the lambda also captures, so the handler writes
// into the same object that perform() returns to the test.
std::shared_ptr<TestSocialRequest::Outcome> TestSocialRequest::perform(std::shared_ptr<SocialRequest> request) {
    auto outcome = std::make_shared<Outcome>();
    bool returned = false;
    request->performRequestWithHandler(
        [outcome, &returned](const QByteArray& data, const SocialResponse& response, const QString& error) {
            *outcome = Outcome{true, !returned, data, response, error, QThread::currentThread()};
        });
    // This is set right after the call returns, so a handler that ran synchronously sees false
    // here and reports insideCall as true.
    returned = true;
    // This drops perform()'s own reference. Where the caller passed a temporary, as the reply test
    // does, nothing outside SocialRequest still holds the request, yet the reply must still
    // arrive.
    request.reset();
    // qWaitFor keeps processing events for up to 10000 ms, which lets a queued reply reach the
    // handler on this thread. On a timeout the test is failed and handled stays false.
    if (!QTest::qWaitFor([&] { return outcome->handled; }, 10000))
        QTest::qFail("No answer within 10 s", __FILE__, __LINE__);
    return outcome;
}

// The authorization column holds the expected header value, or an empty array where the request
// must go out unsigned. An account of the request's own service type signs with "Bearer " plus its
// token. No account, an account with a null token, or an account of another service type all leave
// the header empty.
void TestSocialRequest::signedWithTheAccountsToken_data() {
    QTest::addColumn<std::optional<Account>>("account");
    QTest::addColumn<QByteArray>("authorization");
    QTest::newRow("facebook account") << std::optional(TestAccountProvider::account(AccountType::Facebook, "ann"))
                                      << QByteArray("Bearer token-for-ann");
    QTest::newRow("no account: unsigned") << std::optional<Account>() << QByteArray();
    QTest::newRow("account without token")
        << std::optional(Account{AccountType::Facebook, "id", "ann", QString()}) << QByteArray();
    QTest::newRow("another service's account")
        << std::optional(TestAccountProvider::account(AccountType::Twitter, "ann")) << QByteArray();
}

void TestSocialRequest::signedWithTheAccountsToken() {
    QFETCH(std::optional<Account>, account);
    QFETCH(QByteArray, authorization);
    FakeSocialServices fake;
    auto request = SocialRequest::requestForServiceType(AccountType::Facebook, "GET", graph(fake));
    if (account)
        request->setAccount(*account);
    // Only the other-service row logs this message. ignoreMessage both expects it and hides it,
    // and the test fails if the message never comes.
    if (account && account->accountType == AccountType::Twitter)
        QTest::ignoreMessage(QtInfoMsg, "An account of another service cannot sign this request; it goes out unsigned");
    QVERIFY(perform(request)->handled);
    const QList<WebRequest> received = fake.web.requestsTo(FakeSocialServices::notificationsPath());
    // Exactly one request may reach the path, so a retry or a duplicate send fails the test.
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.value(0).method, "GET");
    QCOMPARE(received.value(0).headers.value("authorization"), authorization);
}

void TestSocialRequest::replyComesLaterOnTheGuiThread_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The 400 row checks that an HTTP error status is still a delivered reply: the body arrives as
    // data and error stays null. The empty-body row checks that empty data is not treated as a
    // failure.
    QTest::newRow("answer") << 200 << QByteArray(R"({"summary":{"updated_time":"2024-05-04T10:11:12+0000"}})");
    QTest::newRow("HTTP error still delivers its body") << 400 << QByteArray(R"({"error":{"message":"token"}})");
    QTest::newRow("empty body") << 200 << QByteArray();
}

void TestSocialRequest::replyComesLaterOnTheGuiThread() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeSocialServices fake;
    fake.web.setReply(FakeSocialServices::notificationsPath(), status, body);
    const QUrl url = graph(fake);
    const auto outcome = perform(SocialRequest::requestForServiceType(AccountType::Facebook, "GET", url));
    QVERIFY(outcome->handled);
    // The handler must run after the call has returned, and on the thread that runs the test.
    QVERIFY(!outcome->insideCall);
    QCOMPARE(outcome->thread, QThread::currentThread());
    QCOMPARE(outcome->data, body);
    QCOMPARE(outcome->response.statusCode, status);
    QCOMPARE(outcome->response.url, url);
    // This uses isNull rather than isEmpty: on success the error must be a null QString, not
    // merely an empty one.
    QVERIFY(outcome->error.isNull());
}

void TestSocialRequest::transportFailureGivesAnError_data() {
    QTest::addColumn<QString>("server");
    // The "none" row leaves url as a default QUrl, so the request has no usable address at all.
    QTest::newRow("nobody listening") << "refuses";
    QTest::newRow("no usable URL") << "none";
    QTest::newRow("reply trickling without end") << "trickles";
    QTest::newRow("reply beyond a mebibyte") << "oversized";
}

void TestSocialRequest::transportFailureGivesAnError() {
    QFETCH(QString, server);
    // A byte every 10 ms, for ever; the exchange's 60 s are 0.2 s here.
    TricklingServer trickling("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{", " ");
    // The body is 1024 * 1024 + 1 = 1,048,577 bytes, one byte over a mebibyte.
    RawReplyServer oversized("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1024 * 1024 + 1, ' '));
    QUrl url;
    if (server == "refuses")
        url = QUrl("http://" + refusedLoopbackHost() + "/me/notifications");
    else if (server == "trickles")
        url = trickling.url(QStringLiteral("/me/notifications"));
    else if (server == "oversized")
        url = oversized.url(QStringLiteral("/me/notifications"));
    Clock::setSpeedFactor(300);
    auto request = SocialRequest::requestForServiceType(AccountType::Facebook, "GET", url);
    request->setAccount(TestAccountProvider::account(AccountType::Facebook, "ann"));
    const auto outcome = perform(request);
    QVERIFY(outcome->handled);
    QVERIFY(!outcome->insideCall);
    // Every failure must produce a non-empty error and no data.
    QVERIFY(!outcome->error.isEmpty());
    QVERIFY(outcome->data.isEmpty());
    // "token-for-ann" is the token that this account signs with, as the first signing row shows,
    // and it must not leak into the error text.
    QVERIFY(!outcome->error.contains("token-for-ann"));
    Clock::setSpeedFactor(1);
}

void TestSocialRequest::parametersTravelInTheQuery() {
    FakeSocialServices fake;
    auto request = SocialRequest::requestForServiceType(AccountType::Facebook, "GET", graph(fake),
                                                        {{"fields", "summary"}, {"limit", "1 & 2"}});
    // Parameters go into the query only; the path stays as given.
    QCOMPARE(request->URL().path(), "/me/notifications");
    perform(request);
    const QUrlQuery query = fake.web.requestsTo(FakeSocialServices::notificationsPath()).value(0).query;
    QCOMPARE(query.queryItemValue("fields"), "summary");
    // FullyDecoded turns the encoded value back into the exact text that was passed in.
    QCOMPARE(query.queryItemValue("limit", QUrl::FullyDecoded), "1 & 2");
}

void TestSocialRequest::credentialsOnlyOverSafeRoutes_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("allowed");
    // https is allowed to any host. Plain http is allowed only to loopback: any 127.x.y.z address,
    // ::1 or localhost. Plain http to a public host or to a private 10.x address is refused.
    QTest::newRow("https") << QUrl("https://graph.facebook.com/me") << true;
    QTest::newRow("loopback") << QUrl("http://127.0.0.1:8080/me") << true;
    QTest::newRow("loopback range") << QUrl("http://127.5.6.7/me") << true;
    QTest::newRow("loopback IPv6") << QUrl("http://[::1]:8080/me") << true;
    QTest::newRow("localhost") << QUrl("http://localhost/me") << true;
    QTest::newRow("plain http elsewhere") << QUrl("http://graph.facebook.com/me") << false;
    QTest::newRow("plain http to a private address") << QUrl("http://10.0.0.2/me") << false;
}

// Checked without sending: a request there would leave the machine.
void TestSocialRequest::credentialsOnlyOverSafeRoutes() {
    QFETCH(QUrl, url);
    QFETCH(bool, allowed);
    // mayCarryCredential is static, so the check needs no request object.
    QCOMPARE(SocialRequest::mayCarryCredential(url), allowed);
}

QTEST_MAIN(TestSocialRequest)
#include "tst_socialrequest.moc"
