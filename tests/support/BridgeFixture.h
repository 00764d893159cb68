#pragma once

#include "sim/SimBridge.h"

#include <memory>
#include <optional>
#include <source_location>

class RZHue;
class RZHueLight;

// A simulated bridge on loopback that knows `username` and holds a few lamps, with helpers to
// read it through a real RZHue and to wait for what the bridge received.
class BridgeFixture {
public:
    explicit BridgeFixture(int lamps = 3);

    const QString username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    SimBridge sim;

    std::shared_ptr<RZHue> freshHue() const;

    struct ReadOutcome {
        bool completed = false;
        std::shared_ptr<RZHue> hue;
        std::optional<QString> error;
    };
    // Reads `hue` (a fresh one when none is given) and waits for the completion. When none comes
    // in time the calling test fails at the caller's line, and the outcome holds an unread bridge
    // object, so that the test's further steps fail on their checks instead of crashing.
    ReadOutcome read(std::shared_ptr<RZHue> hue = {},
                     std::source_location caller = std::source_location::current()) const;
    // A read bridge object's lamp at `index`; when the read fails or has no such lamp, the calling
    // test fails and an unaddressed lamp comes back.
    std::shared_ptr<RZHueLight> readLight(int index = 0,
                                          std::source_location caller = std::source_location::current()) const;

    // Waits until the bridge has received `count` requests and no request of ours is still running.
    bool waitForRequests(int count) const;
    // Waits until every started request has ended.
    static bool waitUntilIdle();
    SimRequest lastRequest() const;
};
