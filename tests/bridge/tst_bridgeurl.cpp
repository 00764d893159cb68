/*
 * Checks bridgeURL, which builds an http URL from a bridge host and path segments placed after
 * "/api/", against a table of expected results. Each segment is percent-encoded, so a slash,
 * question mark or hash inside a username stays within that one segment. A host printed as
 * "(null)", an empty host, or one that carries a path or user info yields no usable URL.
 */
#include "bridge/BridgeURL.h"

#include <QTest>

class TestBridgeURL : public QObject {
    Q_OBJECT
private slots:
    void urls_data();
    void urls();
};

void TestBridgeURL::urls_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QString>("url"); // null: no valid URL
    // With no segments the URL still ends in "/api/", trailing slash included.
    QTest::newRow("registration target") << "10.0.0.2" << QStringList{} << "http://10.0.0.2/api/";
    QTest::newRow("host with port") << "127.0.0.1:8080" << QStringList{"ABC", "lights", "3", "state"}
                                    << "http://127.0.0.1:8080/api/ABC/lights/3/state";
    QTest::newRow("host name") << "hue-bridge.local" << QStringList{"ABC"} << "http://hue-bridge.local/api/ABC";
    QTest::newRow("IPv6 address") << "[fe80::1]" << QStringList{"ABC"} << "http://[fe80::1]/api/ABC";
    QTest::newRow("absent parts print as (null)")
        << "10.0.0.2" << QStringList{"(null)", "lights", "(null)"} << "http://10.0.0.2/api/(null)/lights/(null)";
    QTest::newRow("a username cannot add path segments")
        << "10.0.0.2" << QStringList{"x/../../config?y#z"} << "http://10.0.0.2/api/x%2F..%2F..%2Fconfig%3Fy%23z";
    QTest::newRow("absent host") << "(null)" << QStringList{"ABC"} << QString();
    QTest::newRow("host with a path") << "10.0.0.2/other" << QStringList{"ABC"} << QString();
    QTest::newRow("host with user info") << "me@10.0.0.2" << QStringList{"ABC"} << QString();
    QTest::newRow("empty host") << "" << QStringList{"ABC"} << QString();
}

void TestBridgeURL::urls() {
    QFETCH(QString, host);
    QFETCH(QStringList, segments);
    QFETCH(QString, url);
    const QUrl made = bridgeURL(host, segments);
    if (url.isNull()) {
        // An expected null URL accepts either an invalid or an empty result, so the check does not
        // depend on which of the two bridgeURL returns.
        QVERIFY(!made.isValid() || made.isEmpty());
        return;
    }
    QVERIFY(made.isValid());
    QCOMPARE(made.toString(), url);
}

QTEST_GUILESS_MAIN(TestBridgeURL)
#include "tst_bridgeurl.moc"
