#pragma once

#include "SimBridgeProcess.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class SimBridge;

// What the simulated bridge received for its lamps, in the order it came, read from its request log.
struct LampRequest {
    int lamp = 0; // the bridge's lamp number
    QJsonObject body;
    friend bool operator==(const LampRequest&, const LampRequest&) = default;
};

// PUT .../lights/N/state
QList<LampRequest> stateWrites(const SimBridge& sim);
// The same, from the request log of the simulated bridge in a process of its own.
QList<LampRequest> stateWrites(const QList<SimBridgeProcess::Request>& requests);
// PUT .../lights/N (the lamp resource: renames)
QList<LampRequest> lampChanges(const SimBridge& sim);
// POST .../schedules, each with the lamp number its command addresses (0 when none)
QList<LampRequest> schedulesCreated(const SimBridge& sim);
// The lamps of the state writes whose "alert" is `alert`: "lselect" flashes, "none" stops a flash.
QList<int> lampsAlerted(const SimBridge& sim, const QString& alert);
QList<int> lampsOf(const QList<LampRequest>& requests);

// What a colour write sends to lamp `number` among the simulated bridge's default lamps while it is
// off: "on": true with the hue, saturation and brightness of `colour` for a colour lamp, the colour
// temperature `mireds` and the brightness for a white lamp, the brightness alone for a dimmable one.
QJsonObject colorWriteTo(int number, const QJsonObject& color, int mireds);
