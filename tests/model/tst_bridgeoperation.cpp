// The bridge operation: a fresh read of the stored bridge, the work only on a lamp list with lamps.
#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackAddresses.h"
#include "support/StoredBridgeFixture.h"

#include <QTest>

class TestBridgeOperation : public QObject {
    Q_OBJECT
private slots:
    // init runs before every data row, so each row starts from a fresh stored bridge.
    void init() { m_fixture = std::make_unique<StoredBridgeFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // reads is the fixture reads expected for each operation. The test starts two operations, so
    // it checks twice that number. worked is 1 when the work function must run once.
    void worksOnlyOnLamps_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("worked");
        QTest::newRow("lamps") << "lamps" << 1 << 1;
        QTest::newRow("no lamps") << "no lamps" << 1 << 0;
        QTest::newRow("username not accepted") << "unknown username" << 1 << 0;
        // With no listener, or no host stored, the fixture sees no read at all.
        QTest::newRow("nobody listens at the host") << "refused" << 0 << 0;
        QTest::newRow("no host stored") << "no host" << 0 << 0;
    }
    void worksOnlyOnLamps() {
        QFETCH(QString, situation);
        QFETCH(int, reads);
        QFETCH(int, worked);
        auto& defaults = UserDefaults::standardUserDefaults();
        if (situation == "no lamps")
            for (int number = 1; number <= 3; ++number)
                m_fixture->bridge.sim.removeLight(number);
        // The host is still read, so one read per operation is counted, but no work follows.
        if (situation == "unknown username")
            m_fixture->storeUnknownUsername();
        if (situation == "refused")
            defaults.setObject(refusedLoopbackHost(), LumettaHostPrefKey);
        if (situation == "no host")
            defaults.removeObjectForKey(LumettaHostPrefKey);

        QList<qsizetype> lampsWorkedOn;
        int completions = 0;
        // With the fixture's lamps in place, the work is called once with an RZHue listing 3
        // lamps.
        runBridgeOperation(
            [&lampsWorkedOn](const std::shared_ptr<RZHue>& hue) { lampsWorkedOn << hue->lights().size(); });
        // The plain read completes in every case, with a bridge object unless the transport failed.
        readStoredBridge([&completions](const std::shared_ptr<RZHue>&) { ++completions; });
        // Waiting on the plain read alone is not enough. waitUntilIdle also lets the earlier
        // runBridgeOperation finish before its result is checked.
        QTRY_COMPARE(completions, 1);
        QVERIFY(BridgeFixture::waitUntilIdle());
        QCOMPARE(lampsWorkedOn, worked ? QList<qsizetype>{3} : QList<qsizetype>{});
        QCOMPARE(m_fixture->reads(), 2 * reads);
    }

    // Every operation reads the settings anew: a host stored meanwhile is the one read.
    void readsTheSettingsOfTheMoment() {
        // A second bridge with one lamp. Its host is stored only between the two calls below, so
        // the first call must see 3 lamps and the second 1.
        BridgeFixture other(1);
        QList<int> lampCounts;
        const auto count = [&lampCounts](const std::shared_ptr<RZHue>& hue) {
            lampCounts << int(hue->lights().size());
        };
        runBridgeOperation(count);
        UserDefaults::standardUserDefaults().setObject(other.sim.hostWithPort(), LumettaHostPrefKey);
        runBridgeOperation(count);
        QTRY_COMPARE(lampCounts.size(), 2);
        // The two replies may arrive in either order, so the counts are sorted before they are
        // compared.
        std::sort(lampCounts.begin(), lampCounts.end());
        QCOMPARE(lampCounts, (QList<int>{1, 3}));
    }

    void workOfAnOwnerThatIsGoneIsSkipped() {
        // The reply delay keeps both operations pending while owner is destroyed.
        m_fixture->bridge.sim.setReplyDelay(50);
        auto owner = std::make_unique<QObject>();
        QObject keeper;
        int ownerWorks = 0;
        int keeperWorks = 0;
        runBridgeOperation([&ownerWorks](const std::shared_ptr<RZHue>&) { ++ownerWorks; }, owner.get());
        runBridgeOperation([&keeperWorks](const std::shared_ptr<RZHue>&) { ++keeperWorks; }, &keeper);
        owner.reset();
        QTRY_COMPARE(keeperWorks, 1);
        QVERIFY(BridgeFixture::waitUntilIdle());
        QCOMPARE(ownerWorks, 0);
        // Both operations still read the bridge; only the work of the destroyed owner is dropped.
        QCOMPARE(m_fixture->reads(), 2);
    }

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestBridgeOperation)
#include "tst_bridgeoperation.moc"
