/*
 * Checks how discovery endpoints are chosen: parsing a host:port text into an SSDP target, and
 * DiscoverySettings::read, which takes the web discovery URL and the SSDP target from environment
 * variables and falls back to fixed defaults when they are unset. Variables set by one test stay
 * set in the process for the tests after it, until the last test unsets both.
 */
#include "bridge/DiscoverySettings.h"

#include <QTest>

class TestDiscoverySettings : public QObject {
    Q_OBJECT
private slots:
    void ssdpTargetText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");

        QTest::newRow("address and port") << "127.0.0.1:41900" << true << "127.0.0.1" << 41900;
        QTest::newRow("surrounding blanks") << " 127.0.0.1:1900 " << true << "127.0.0.1" << 1900;
        QTest::newRow("host name") << "localhost:1900" << true << "localhost" << 1900;
        // The brackets are stripped, so the host that comes back is the bare ::1.
        QTest::newRow("bracketed IPv6") << "[::1]:1900" << true << "::1" << 1900;
        QTest::newRow("no port") << "127.0.0.1" << false << "" << 0;
        // Usable ports run from 1 to 65535, so 0 and 70000 both give no target, and the host and
        // port columns are then not compared.
        QTest::newRow("port zero") << "127.0.0.1:0" << false << "" << 0;
        QTest::newRow("port too large") << "127.0.0.1:70000" << false << "" << 0;
        QTest::newRow("no host") << ":1900" << false << "" << 0;
        // A user part before @ makes the whole text unusable rather than being dropped.
        QTest::newRow("user part") << "me@127.0.0.1:1900" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
    }
    void ssdpTargetText() {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<SsdpTarget> target = DiscoverySettings::parseSsdpTarget(text);
        QCOMPARE(target.has_value(), usable);
        if (usable) {
            QCOMPARE(target->host, host);
            QCOMPARE(int(target->port), port);
        }
    }

    void environmentReplacesBothEndpoints() {
        qputenv("LUMETTA_DISCOVERY_URL", "http://127.0.0.1:8080/");
        qputenv("LUMETTA_SSDP_TARGET", "127.0.0.1:41900");
        const DiscoverySettings settings = DiscoverySettings::read();
        QCOMPARE(settings.webDiscoveryURL, QUrl("http://127.0.0.1:8080/"));
        QVERIFY(settings.ssdpTarget);
        QCOMPARE(settings.ssdpTarget->host, QString("127.0.0.1"));
        QCOMPARE(settings.ssdpTarget->port, quint16(41900));
    }

    // The URL variable set by the previous test is still in place here; only the target is read
    // back.
    void unusableTargetInTheEnvironmentSendsNothingRatherThanMulticast() {
        qputenv("LUMETTA_SSDP_TARGET", "127.0.0.1");
        QVERIFY(!DiscoverySettings::read().ssdpTarget);
    }

    // Both variables are unset first because the earlier tests left them set in this process.
    void withoutEnvironmentTheVendorServiceAndMulticastAreUsed() {
        qunsetenv("LUMETTA_DISCOVERY_URL");
        qunsetenv("LUMETTA_SSDP_TARGET");
        const DiscoverySettings settings = DiscoverySettings::read();
        QCOMPARE(settings.webDiscoveryURL, QUrl("https://discovery.meethue.com/"));
        QVERIFY(settings.ssdpTarget);
        QCOMPARE(settings.ssdpTarget->host, QString("239.255.255.250"));
        QCOMPARE(settings.ssdpTarget->port, quint16(1900));
    }
};

QTEST_MAIN(TestDiscoverySettings)
#include "tst_discoverysettings.moc"
