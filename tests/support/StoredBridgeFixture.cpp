/*
 * Sets up, per test, stored settings that point at the simulated bridge, together with freshly
 * loaded stores, and counts what the bridge received. Members are built in declaration order, so
 * the isolated settings exist before the constructor writes the host and username into them.
 */
#include "StoredBridgeFixture.h"

#include "LampRequests.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

namespace {

void forgetStores() {
    RZLumettaPresetStore::resetForTests();
    RZLumettaGroupStore::resetForTests();
}

} // namespace

StoredBridgeFixture::StoredBridgeFixture(int lamps) : bridge(lamps) {
    // The stores are reset so that they load afresh from the isolated folder.
    forgetStores();
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(bridge.sim.hostWithPort(), LumettaHostPrefKey);
    defaults.setObject(bridge.username, LumettaAPIUsernamePrefKey);
}

StoredBridgeFixture::~StoredBridgeFixture() {
    BridgeFixture::waitUntilIdle();
    forgetStores();
}

void StoredBridgeFixture::storeUnknownUsername() {
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"),
                                                   LumettaAPIUsernamePrefKey);
}

std::shared_ptr<RZLumettaGroup> StoredBridgeFixture::addGroup(const QString& name, const QStringList& lampArray) {
    auto group = RZLumettaGroupStore::sharedStore()->createGroup();
    group->setName(name);
    group->setLampArray(lampArray);
    return group;
}

int StoredBridgeFixture::reads() const {
    int count = 0;
    // Only GET paths with exactly two slashes count, as in /api/<username>; deeper paths such as
    // /api/<username>/lights are not full-state reads.
    for (const SimRequest& request : bridge.sim.requests())
        count += request.method == QLatin1String("GET") && request.path.count(u'/') == 2;
    return count;
}

QList<int> StoredBridgeFixture::lampsWritten() const {
    return lampsOf(stateWrites(bridge.sim));
}
