/*
 * Checks the end state of a drag against the simulator using QtTest macros. Each failed check
 * records the failure and returns from the function at once. The check first polls until every
 * lamp holds the last value and no connection is active. It then waits a little longer and checks
 * that the recorded writes split evenly over the lamps, in the same count, from first to last.
 */
#include "DragChecks.h"

#include "LampRequests.h"
#include "WaitOnClock.h"
#include "bridge/RZJSONConnection.h"
#include "sim/SimBridge.h"

#include <QtTest>

#include <algorithm>

void verifyDragEndedOnTheLast(const SimBridge& sim, const QList<int>& lamps, int first, int last) {
    const auto lastEverywhere = [&] {
        return std::all_of(lamps.begin(), lamps.end(),
                           [&](int lamp) { return sim.light(lamp)["state"].toObject()["bri"] == QJsonValue(last); });
    };
    // QTRY_VERIFY polls until both conditions hold or its timeout passes.
    QTRY_VERIFY(lastEverywhere() && RZJSONConnection::activeConnections().isEmpty());
    // The extra half second gives a late write time to reach the simulator, so it is counted
    // below.
    QVERIFY(waitOnClock(0.5));
    const QList<LampRequest> writes = stateWrites(sim);
    // With three lamps, for example, nine writes give three per lamp, while ten writes fail here.
    QCOMPARE(writes.size() % lamps.size(), 0);
    const qsizetype writesPerLamp = writes.size() / lamps.size();
    QVERIFY2(writesPerLamp >= 2 && writesPerLamp <= 5, qPrintable(QString::number(writesPerLamp)));
    for (int lamp : lamps) {
        QList<int> values;
        for (const LampRequest& write : writes)
            if (write.lamp == lamp)
                values << write.body.value("bri").toInt();
        QCOMPARE(values.size(), writesPerLamp);
        QCOMPARE(values.first(), first);
        QCOMPARE(values.last(), last);
    }
    QCOMPARE(sim.errorsAnswered(), QList<QJsonObject>{});
}
