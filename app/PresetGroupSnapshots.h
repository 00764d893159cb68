#pragma once

#include <memory>

class RZLumettaGroup;
class RZLumettaPreset;

// A group keeps a bridge object of its own as its snapshot. A new one is in its store at once; the
// store is saved when the snapshot's read answers, also when it fails: the group's lamps are its
// lamp list, not its snapshot.
std::shared_ptr<RZLumettaGroup> newGroupFromBridge();

// Writes every lamp of the snapshot back to the bridge stored now, under the username stored now;
// nothing is read first and nobody waits for the answers.
void writePresetToBridge(const RZLumettaPreset& preset);
