#pragma once

#include "sim/SimBridge.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// What each kind of lamp looks like in the bridge's lamp list and which state it takes.
namespace SimLamps {

// The lamp's object as the full state lists it: switched off, reachable, at full brightness.
QJsonObject lampObject(const QString& name, SimLampKind kind);
// Told by the lamp's type, as clients tell it.
SimLampKind kindOf(const QJsonObject& lamp);

// Whether the lamp has the state key at all (nothing: error 6), and whether it takes the value.
std::optional<bool> valueAccepted(SimLampKind kind, const QString& key, const QJsonValue& value);
// Keys a lamp that is off refuses (error 201) unless the same body switches it on.
bool needsLampOn(const QString& key);
// The colour mode a key sets; null for keys that set none.
QString colorModeSetBy(const QString& key);

} // namespace SimLamps
