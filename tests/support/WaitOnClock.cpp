#include "WaitOnClock.h"

#include "platform/Timer.h"

#include <QTest>

#include <memory>

bool waitOnClock(double seconds) {
    // Shared, so that a span that outlives a failed wait does not write to a dead frame.
    const auto passed = std::make_shared<bool>(false);
    dispatchAfter(seconds, [passed] { *passed = true; });
    return QTest::qWaitFor([passed] { return *passed; }, Clock::milliseconds(seconds) + 5000);
}
