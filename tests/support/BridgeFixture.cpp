/*
 * Runs a simulated bridge on loopback that knows the fixture's username and holds lamps named
 * "Lamp 1" upwards, and drives real RZHue reads against it from a test as if they were
 * synchronous. read starts readWithCompletion and spins the event loop through QTest::qWaitFor
 * until the completion fills a shared outcome. It then waits until no RZJSONConnection is active.
 * readLight and the other wait helpers build on this, and failures are reported at the caller's
 * source location through QTest::qFail.
 */
#include "BridgeFixture.h"

#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"

#include <QCoreApplication>
#include <QTest>

namespace {

void failAt(const char* message, const std::source_location& caller) {
    QTest::qFail(message, caller.file_name(), int(caller.line()));
}

} // namespace

BridgeFixture::BridgeFixture(int lamps) {
    sim.listen();
    sim.addUser(username);
    for (int i = 1; i <= lamps; ++i)
        sim.addLight(QStringLiteral("Lamp %1").arg(i));
}

std::shared_ptr<RZHue> BridgeFixture::freshHue() const {
    return RZHue::initWithHueHost(sim.hostWithPort(), username);
}

BridgeFixture::ReadOutcome BridgeFixture::read(std::shared_ptr<RZHue> hue, std::source_location caller) const {
    // The outcome lives on the heap and is shared with the callback, so a completion that arrives
    // after a timeout writes into a live object, not into this returned stack frame.
    auto outcome = std::make_shared<ReadOutcome>();
    (hue ? hue : freshHue())->readWithCompletion([outcome](std::shared_ptr<RZHue> read, std::optional<QString> error) {
        outcome->completed = true;
        outcome->hue = std::move(read);
        outcome->error = std::move(error);
    });
    // qWaitFor spins the event loop until the flag is set or its default timeout passes.
    if (!QTest::qWaitFor([&] { return outcome->completed; })) {
        failAt("The bridge read did not complete in time", caller);
        return ReadOutcome{false, std::make_shared<RZHue>(), QStringLiteral("timed out")};
    }
    // This makes sure any request still running when the completion fired has ended before the
    // caller inspects the simulator.
    waitUntilIdle();
    return *outcome;
}

std::shared_ptr<RZHueLight> BridgeFixture::readLight(int index, std::source_location caller) const {
    const ReadOutcome outcome = read({}, caller);
    // A null bridge object, or an index outside its lamp list, falls through to the failure below.
    if (outcome.hue && index >= 0 && index < outcome.hue->lights().size())
        return outcome.hue->lights().at(index);
    failAt("The bridge read gave no such lamp", caller);
    return RZHueLight::init();
}

bool BridgeFixture::waitForRequests(int count) const {
    // The && stops early: if the request count is never reached, the idle wait is skipped and
    // false comes back.
    return QTest::qWaitFor([&] { return sim.requests().size() >= count; }) && waitUntilIdle();
}

bool BridgeFixture::waitUntilIdle() {
    const bool idle = QTest::qWaitFor([] { return RZJSONConnection::activeConnections().isEmpty(); });
    // The end of a group of requests is told from the event loop: a value that waited behind them
    // starts then, and one sent afterwards goes straight out.
    QCoreApplication::processEvents();
    return idle;
}

SimRequest BridgeFixture::lastRequest() const {
    // With no requests, index -1 is out of range, and value() returns a default SimRequest.
    return sim.requests().value(sim.requests().size() - 1);
}
