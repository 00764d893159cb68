#include "BridgeFixture.h"

#include "WaitUntil.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"

BridgeFixture::BridgeFixture(int lamps) {
    sim.listen();
    sim.addUser(username);
    for (int i = 1; i <= lamps; ++i)
        sim.addLight(QStringLiteral("Lamp %1").arg(i));
}

std::shared_ptr<RZHue> BridgeFixture::freshHue() const {
    return RZHue::initWithHueHost(sim.hostWithPort(), username);
}

BridgeFixture::ReadOutcome BridgeFixture::read(std::shared_ptr<RZHue> hue) const {
    auto outcome = std::make_shared<ReadOutcome>();
    (hue ? hue : freshHue())->readWithCompletion([outcome](std::shared_ptr<RZHue> read, std::optional<QString> error) {
        outcome->completed = true;
        outcome->hue = std::move(read);
        outcome->error = std::move(error);
    });
    waitUntil([&] { return outcome->completed; });
    waitUntilIdle();
    return *outcome;
}

std::shared_ptr<RZHueLight> BridgeFixture::readLight(int index) const {
    const ReadOutcome outcome = read();
    return outcome.hue && index < outcome.hue->lights().size() ? outcome.hue->lights().at(index) : nullptr;
}

bool BridgeFixture::waitForRequests(int count) const {
    return waitUntil([&] { return sim.requests().size() >= count; }) && waitUntilIdle();
}

bool BridgeFixture::waitUntilIdle() {
    return waitUntil([] { return RZJSONConnection::activeConnections().isEmpty(); });
}

SimRequest BridgeFixture::lastRequest() const {
    return sim.requests().value(sim.requests().size() - 1);
}
