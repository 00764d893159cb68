/*
 * Sets up the delegate fixture's stored groups and stored bridge settings, and reads back the lamp
 * state writes the simulator received. The constructor adds the groups the tests expect.
 * setBridgeSituation changes only the stored settings, and the two readers turn stateWrites into
 * lamp numbers or JSON bodies.
 */
#include "DelegateActionFixture.h"

#include "LampRequests.h"
#include "LoopbackAddresses.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <algorithm>

DelegateActionFixture::DelegateActionFixture() {
    addGroup(QStringLiteral("Kitchen"), {QStringLiteral("0"), QStringLiteral("2")});
    addGroup(QStringLiteral("Twice"), {QStringLiteral("1")});
    // A second group with the same name but a different lamp gives the store two "Twice" entries.
    addGroup(QStringLiteral("Twice"), {QStringLiteral("2")});
}

void DelegateActionFixture::setBridgeSituation(BridgeSituation situation) {
    switch (situation) {
    case BridgeSituation::Answering:
        // Answering leaves the stored settings as the base fixture made them.
        break;
    case BridgeSituation::RefusingUsername:
        storeUnknownUsername();
        break;
    case BridgeSituation::Unreachable:
        // The stored host becomes refusedLoopbackHost, so reads against it get no answer.
        UserDefaults::standardUserDefaults().setObject(refusedLoopbackHost(), LumettaHostPrefKey);
        break;
    }
}

QList<int> DelegateActionFixture::lampsWrittenSorted() const {
    QList<int> lamps = lampsWritten();
    std::sort(lamps.begin(), lamps.end());
    return lamps;
}

QList<QJsonObject> DelegateActionFixture::stateWriteBodies() const {
    QList<QJsonObject> bodies;
    for (const LampRequest& write : stateWrites(bridge.sim))
        bodies.append(write.body);
    return bodies;
}
