#include "DelegateActionFixture.h"

#include <algorithm>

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
