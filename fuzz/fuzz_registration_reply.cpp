// The bridge's answer to a press-link registration, over real HTTP on loopback: the simulated
// bridge answers the registration with the input.
#include "FuzzSupport.h"
#include "bridge/RZHue.h"
#include "sim/SimBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SimBridge* bridge = [] {
        auto* simulated = new SimBridge;
        if (!simulated->listen())
            Fuzz::fail("the simulated bridge cannot listen on loopback");
        return simulated;
    }();
    bridge->setReplyOverride(QStringLiteral("POST"), QStringLiteral("/api/"), 200, Fuzz::bytes(data, size));
    const auto hue = RZHue::initWithHueHost(bridge->hostWithPort(), QStringLiteral("USER"));
    hue->registerUsername([](const QString& assigned) { assigned.size(); });
    Fuzz::waitForRequests();
    bridge->clearRequests();
    return 0;
}
