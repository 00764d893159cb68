#include "DelegateActionFixture.h"

#include "LoopbackAddresses.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <algorithm>

DelegateActionFixture::DelegateActionFixture() {
    addGroup(QStringLiteral("Kitchen"), {QStringLiteral("0"), QStringLiteral("2")});
    addGroup(QStringLiteral("Twice"), {QStringLiteral("1")});
    addGroup(QStringLiteral("Twice"), {QStringLiteral("2")});
}

void DelegateActionFixture::setBridgeSituation(const QString& situation) {
    if (situation == QLatin1String("refused"))
        storeUnknownUsername();
    if (situation == QLatin1String("unreachable"))
        UserDefaults::standardUserDefaults().setObject(refusedLoopbackHost(), LumettaHostPrefKey);
}

QList<int> DelegateActionFixture::lampsWrittenSorted() const {
    QList<int> lamps = lampsWritten();
    std::sort(lamps.begin(), lamps.end());
    return lamps;
}

QList<QJsonObject> DelegateActionFixture::stateWriteBodies() const {
    QList<QJsonObject> bodies;
    for (const SimRequest& request : bridge.sim.requests())
        if (request.method == QLatin1String("PUT") && request.path.endsWith(QLatin1String("/state")))
            bodies.append(request.body.toObject());
    return bodies;
}
