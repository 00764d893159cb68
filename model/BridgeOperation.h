#pragma once

#include <functional>
#include <memory>

class QObject;
class RZHue;

using BridgeWork = std::function<void(const std::shared_ptr<RZHue>& hue)>;

// The pattern of every bridge operation: a fresh bridge object from the host and username stored at
// this moment, a full-state read, and `work` in its completion, only when the read gave a lamp list
// that holds lamps. A failed read, a username the bridge does not accept and an empty list do nothing;
// nobody waits for the outcome. The bridge object lives until the completion has returned.
//
// With a `context` (the window, view or controller the work belongs to), the work is also skipped
// once the context is gone, so a completion never reaches into an owner that was destroyed meanwhile.
void runBridgeOperation(BridgeWork work, const QObject* context = nullptr);

// The same read whose completion always runs, with the bridge object (null after a transport
// failure); for the few callers that act also when the read gave no lamps.
void readStoredBridge(BridgeWork completion, const QObject* context = nullptr);

// True when a read gave lamps to act on.
bool holdsLamps(const std::shared_ptr<RZHue>& hue);

// True when a read gave a lamp list, empty or not: the bridge answered and accepted the username.
bool givesLampList(const std::shared_ptr<RZHue>& hue);
