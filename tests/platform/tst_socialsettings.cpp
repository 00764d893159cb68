/*
 * Tests SocialSettings::read, which takes the graph and microblog endpoints and the application
 * identifier from environment variables. Each test sets the variables and then calls read().
 * cleanup() unsets all three after every test row, so no value carries over into the next row. The
 * rows cover the defaults when a variable is unset, an accepted loopback override, rejected values
 * that give an empty URL plus an info message, and how paths are joined onto an endpoint.
 */
#include "platform/SocialSettings.h"

#include <QtTest>

// Where the social services are reached, from the environment.
class TestSocialSettings : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void endpoints_data();
    void endpoints();
    void applicationIdentifier_data();
    void applicationIdentifier();
    void pathsJoinTheEndpoint_data();
    void pathsJoinTheEndpoint();
};

void TestSocialSettings::cleanup() {
    qunsetenv("LUMETTA_SOCIAL_GRAPH_URL");
    qunsetenv("LUMETTA_MICROBLOG_URL");
    qunsetenv("LUMETTA_FACEBOOK_APP_ID");
}

void TestSocialSettings::endpoints_data() {
    // std::optional tells "unset" apart from "set to empty". The "empty" row shows that an empty
    // value is rejected like a malformed one rather than treated as unset.
    QTest::addColumn<std::optional<QByteArray>>("variable");
    QTest::addColumn<QUrl>("graph");
    QTest::addColumn<QUrl>("microblog");
    QTest::newRow("unset: the real services")
        << std::optional<QByteArray>() << QUrl("https://graph.facebook.com") << QUrl("https://api.twitter.com");
    QTest::newRow("loopback fake") << std::optional<QByteArray>("http://127.0.0.1:8123")
                                   << QUrl("http://127.0.0.1:8123") << QUrl("http://127.0.0.1:8123");
    // Rejected values, whether unparsable, a non-http(s) scheme or a URL without a host, give an
    // empty QUrl for both endpoints.
    QTest::newRow("not a URL") << std::optional<QByteArray>("::") << QUrl() << QUrl();
    QTest::newRow("another scheme") << std::optional<QByteArray>("ftp://127.0.0.1/") << QUrl() << QUrl();
    QTest::newRow("no host") << std::optional<QByteArray>("http:///me") << QUrl() << QUrl();
    QTest::newRow("empty") << std::optional<QByteArray>("") << QUrl() << QUrl();
}

void TestSocialSettings::endpoints() {
    QFETCH(std::optional<QByteArray>, variable);
    QFETCH(QUrl, graph);
    QFETCH(QUrl, microblog);
    if (variable) {
        // Both variables get the same value, so one row checks both endpoints.
        qputenv("LUMETTA_SOCIAL_GRAPH_URL", *variable);
        qputenv("LUMETTA_MICROBLOG_URL", *variable);
    } else {
        // Unsetting here as well means the defaults row also holds if the process started with
        // these variables set.
        qunsetenv("LUMETTA_SOCIAL_GRAPH_URL");
        qunsetenv("LUMETTA_MICROBLOG_URL");
    }
    // An empty expected graph URL marks a rejected row, for which read() must log one info message
    // per variable.
    if (graph.isEmpty()) {
        QTest::ignoreMessage(QtInfoMsg, "LUMETTA_SOCIAL_GRAPH_URL is not an http(s) URL; nothing will be sent there");
        QTest::ignoreMessage(QtInfoMsg, "LUMETTA_MICROBLOG_URL is not an http(s) URL; nothing will be sent there");
    }
    const SocialSettings settings = SocialSettings::read();
    QCOMPARE(settings.graphURL, graph);
    QCOMPARE(settings.microblogURL, microblog);
    if (graph.isEmpty())
        QVERIFY(!settings.graphURLWithPath("/me/notifications").isValid());
}

void TestSocialSettings::applicationIdentifier_data() {
    QTest::addColumn<std::optional<QByteArray>>("variable");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("logged");
    // Only exactly sixteen digits replace the built-in identifier. Fifteen digits, or sixteen
    // characters with letters in them, fall back to it and log a message. An unset variable falls
    // back silently.
    QTest::newRow("unset: our own") << std::optional<QByteArray>() << "5829104736251840" << false;
    QTest::newRow("sixteen digits") << std::optional<QByteArray>("1234567890123456") << "1234567890123456" << false;
    QTest::newRow("fifteen digits") << std::optional<QByteArray>("123456789012345") << "5829104736251840" << true;
    QTest::newRow("letters") << std::optional<QByteArray>("12345678901234ab") << "5829104736251840" << true;
}

void TestSocialSettings::applicationIdentifier() {
    QFETCH(std::optional<QByteArray>, variable);
    QFETCH(QString, identifier);
    QFETCH(bool, logged);
    if (variable)
        qputenv("LUMETTA_FACEBOOK_APP_ID", *variable);
    if (logged)
        QTest::ignoreMessage(QtInfoMsg,
                             "LUMETTA_FACEBOOK_APP_ID is not 16 digits; using the application's own identifier");
    QCOMPARE(SocialSettings::read().facebookAppId, identifier);
}

void TestSocialSettings::pathsJoinTheEndpoint_data() {
    QTest::addColumn<QByteArray>("endpoint");
    QTest::addColumn<QUrl>("url");
    // Host-only and trailing-slash endpoints give the same URL. An existing path such as /v2.0
    // stays in front of the joined path, and any query on the endpoint is dropped.
    QTest::newRow("host only") << QByteArray("http://127.0.0.1:8123") << QUrl("http://127.0.0.1:8123/me/notifications");
    QTest::newRow("trailing slash") << QByteArray("http://127.0.0.1:8123/")
                                    << QUrl("http://127.0.0.1:8123/me/notifications");
    QTest::newRow("with a version path") << QByteArray("https://graph.example/v2.0")
                                         << QUrl("https://graph.example/v2.0/me/notifications");
    QTest::newRow("query dropped") << QByteArray("http://127.0.0.1:8123/?a=b")
                                   << QUrl("http://127.0.0.1:8123/me/notifications");
}

void TestSocialSettings::pathsJoinTheEndpoint() {
    QFETCH(QByteArray, endpoint);
    QFETCH(QUrl, url);
    qputenv("LUMETTA_SOCIAL_GRAPH_URL", endpoint);
    QCOMPARE(SocialSettings::read().graphURLWithPath("/me/notifications"), url);
}

QTEST_MAIN(TestSocialSettings)
#include "tst_socialsettings.moc"
