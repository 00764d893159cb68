#pragma once

#include "model/LampTarget.h"

#include <functional>
#include <memory>

class QObject;
class RZHueLight;

// What an operation does to one lamp of a read: set values and write, flash, rename...
using LampWork = std::function<void(const std::shared_ptr<RZHueLight>& lamp)>;
// Gives the target when the operation needs it, so that a completion can take it from its owner's
// fields as they stand when the reply arrives.
using TargetSource = std::function<LampTarget()>;

// How a group target is read; the operations differ here.
enum class GroupReads {
    // The operation's one read serves every member (the alarm window).
    OneRead,
    // One read per member and none for the group; the target is taken at the call, and a name that
    // matches no group reads nothing (colour wells, group sliders, group On and Off).
    PerMember,
    // A first read, then for a group one read per member only when the first read gave lamps: a
    // refused or empty first read stops the member reads (hexadecimal and RGB "Apply").
    FirstReadThenMembersIfLamps,
    // A first read, then for a group one read per member whatever the first read gave, refusals
    // and empty reads included (the chart views).
    FirstReadThenMembersAlways,
};

// Runs `work` once on every lamp the target names, each lamp taken from a fresh read of the stored
// bridge (BridgeOperation.h). "All", lamp index and lamp label targets use the lamps of the one read,
// in `lights` order. Member reads go through every group of the name in store order and every
// position of its `lampArray`; each takes the member at its position when its read completes (a
// position gone by then is skipped), so member writes go out in the order the replies arrive.
// Except for PerMember, the target is taken when the first read completes. A read without lamps,
// and an index outside `lights`, act on nothing. `context` ties every read to its owner as in
// runBridgeOperation.
//
// Reads made:                      "All" or one lamp   a group of m members
//   OneRead                        1                   1
//   PerMember                      1                   m
//   FirstReadThenMembersIfLamps    1                   1 + m, or 1 when the first read gave no lamps
//   FirstReadThenMembersAlways     1                   1 + m
void actOnTarget(const TargetSource& target, GroupReads reads, LampWork work, const QObject* context = nullptr);
void actOnTarget(const LampTarget& target, GroupReads reads, LampWork work, const QObject* context = nullptr);
