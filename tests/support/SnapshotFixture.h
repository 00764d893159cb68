#pragma once

#include <QString>
#include <memory>

class RZHue;

// A bridge object as a full-state read of `lamps` lamps leaves it (no network involved): lamp i
// is "Lamp i", numbered i + 1, on for even i, with colour modes cycling through hs, xy and ct.
// The last lamp has no colour at all. One schedule, "Wake up".
std::shared_ptr<RZHue> snapshotOfBridge(int lamps, const QString& host = QStringLiteral("127.0.0.1:8080"),
                                        const QString& username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
