/*
 * Tests Timer, dispatchAfter, MenuTracking and the Clock speed factor. Clock::milliseconds takes
 * seconds and divides by the speed factor, so init()'s factor of 20 turns a 1-second timer into 50
 * ms. MenuTracking::begin calls nest, and cleanup() ends every open level, so no test leaves a
 * menu marked open. Default-mode timers wait while a menu is tracked, while common-mode timers and
 * dispatchAfter blocks still run. Deferred work bound to a context object stops when that object
 * is destroyed.
 */
#include "platform/Timer.h"
#include "support/WaitOnClock.h"

#include <QElapsedTimer>
#include <QTest>

class TestTimer : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setSpeedFactor(20); }
    void cleanup() {
        while (MenuTracking::active())
            MenuTracking::end();
    }

    void oneShotFiresOnceAndBecomesInvalid() {
        int fired = 0;
        // The arguments are the interval in seconds, whether the timer repeats, the run-loop mode,
        // a context object or null, and the block to run.
        auto timer = Timer::scheduledTimer(1, false, RunLoopMode::Default, nullptr, [&] { ++fired; });
        QTRY_COMPARE(fired, 1);
        QVERIFY(!timer->isValid());
        // Waiting three more intervals (150 ms at factor 20) shows that there is no second fire.
        QTest::qWait(Clock::milliseconds(3));
        QCOMPARE(fired, 1);
    }

    void runLoopKeepsATimerNobodyHolds() {
        int fired = 0;
        // The returned pointer is discarded, so only the fire itself proves that the run loop
        // keeps the timer alive.
        Timer::scheduledTimer(1, false, RunLoopMode::Common, nullptr, [&] { ++fired; });
        QTRY_COMPARE(fired, 1);
    }

    void repeatingTimerStopsWhenInvalidatedFromItsOwnFire() {
        int fired = 0;
        std::shared_ptr<Timer> timer;
        timer = Timer::scheduledTimer(1, true, RunLoopMode::Default, nullptr, [&] {
            if (++fired == 3)
                timer->invalidate();
        });
        QTRY_COMPARE(fired, 3);
        QTest::qWait(Clock::milliseconds(4));
        QCOMPARE(fired, 3);
        QVERIFY(!timer->isValid());
    }

    void openMenuHoldsDefaultModeButNotCommonMode_data() {
        QTest::addColumn<RunLoopMode>("mode");
        QTest::addColumn<bool>("firesWhileOpen");
        QTest::newRow("default waits") << RunLoopMode::Default << false;
        QTest::newRow("common runs") << RunLoopMode::Common << true;
    }
    void openMenuHoldsDefaultModeButNotCommonMode() {
        QFETCH(RunLoopMode, mode);
        QFETCH(bool, firesWhileOpen);
        int fired = 0;
        MenuTracking::begin();
        MenuTracking::begin(); // a submenu
        auto timer = Timer::scheduledTimer(1, true, mode, nullptr, [&] { ++fired; });
        // This waits 3.5 intervals while two levels are open. A default-mode timer must not fire
        // in that time, while a common-mode one must.
        QTest::qWait(Clock::milliseconds(3.5));
        QCOMPARE(fired > 0, firesWhileOpen);
        // Ending only the submenu level leaves tracking active, so the default-mode timer must
        // still wait.
        MenuTracking::end();
        QVERIFY(waitOnClock(2));
        QCOMPARE(fired > 0, firesWhileOpen);

        MenuTracking::end();
        if (!firesWhileOpen) {
            // Ticks missed while the menu was open come as one, right after it closes. Only posted
            // events run here, no timer ticks, so the count is exact.
            QCOMPARE(fired, 0);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(fired, 1);
        }
        timer->invalidate();
    }

    void dispatchAfterRunsOnceLaterAndIgnoresMenus() {
        int ran = 0;
        MenuTracking::begin();
        // The block runs later even though a menu is tracked; ran is still 0 right after the call,
        // so it was not run synchronously.
        dispatchAfter(2, [&] { ++ran; });
        QCOMPARE(ran, 0);
        QTRY_COMPARE(ran, 1);
    }

    // A window's or controller's deferred work must not run into an owner that is gone.
    void deferredWorkEndsWithItsContext_data() {
        QTest::addColumn<bool>("timer");
        QTest::newRow("repeating timer") << true;
        QTest::newRow("delayed block") << false;
    }
    void deferredWorkEndsWithItsContext() {
        QFETCH(bool, timer);
        int ranForGone = 0;
        int ranForKept = 0;
        auto gone = std::make_unique<QObject>();
        QObject kept;
        std::shared_ptr<Timer> goneTimer;
        std::shared_ptr<Timer> keptTimer;
        if (timer) {
            goneTimer = Timer::scheduledTimer(1, true, RunLoopMode::Common, gone.get(), [&] { ++ranForGone; });
            keptTimer = Timer::scheduledTimer(1, true, RunLoopMode::Common, &kept, [&] { ++ranForKept; });
        } else {
            dispatchAfter(1, gone.get(), [&] { ++ranForGone; });
            dispatchAfter(1, &kept, [&] { ++ranForKept; });
        }
        gone.reset();
        if (goneTimer)
            QVERIFY(!goneTimer->isValid());
        // Work for the kept context running shows that its time has come; the further wait then
        // shows that the work for the destroyed context never ran.
        QTRY_VERIFY(ranForKept > 0);
        QVERIFY(waitOnClock(2));
        QCOMPARE(ranForGone, 0);
        if (keptTimer)
            keptTimer->invalidate();
    }

    void speedFactorShortensEveryWait() {
        Clock::setSpeedFactor(10);
        // 10 seconds at factor 10 is 1 second, which is 1000 ms.
        QCOMPARE(Clock::milliseconds(10), 1000);
        Clock::setSpeedFactor(1);
        QCOMPARE(Clock::milliseconds(0.2), 200);
        Clock::setSpeedFactor(0); // nonsense falls back to real time
        QCOMPARE(Clock::speedFactor(), 1.0);
    }
};

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
