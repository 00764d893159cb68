/*
 * Reads the stored bridge and hands the result to a callback, guarded by an optional owner.
 * runBridgeOperation adds the lamp check on top of that read, and two predicates classify what a
 * read gave.
 */
#include "model/BridgeOperation.h"

#include "bridge/RZHue.h"
#include "model/StoredBridge.h"

#include <QPointer>

void readStoredBridge(BridgeWork completion, const QObject* context) {
    // `tied` records whether a context was given at all. A null QPointer cannot tell an owner that
    // was never given from one that has been destroyed.
    const bool tied = context != nullptr;
    const QPointer<const QObject> owner(context);
    storedBridge()->readWithCompletion(
        [completion = std::move(completion), tied, owner](const std::shared_ptr<RZHue>& hue, auto) {
            if (tied && !owner)
                return;
            completion(hue);
        });
}

void runBridgeOperation(BridgeWork work, const QObject* context) {
    readStoredBridge(
        [work = std::move(work)](const std::shared_ptr<RZHue>& hue) {
            if (holdsLamps(hue))
                work(hue);
        },
        context);
}

bool holdsLamps(const std::shared_ptr<RZHue>& hue) {
    return hue && !hue->lights().isEmpty();
}

// An error reply leaves a fresh bridge object unauthenticated and without lamps.
bool givesLampList(const std::shared_ptr<RZHue>& hue) {
    return hue && (hue->authenticated() || !hue->lights().isEmpty());
}
