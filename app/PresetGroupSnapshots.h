#pragma once

#include <memory>

class RZLumettaGroup;
class RZLumettaPreset;

// Presets and groups keep a bridge object of their own as their snapshot. A new one is in its
// store at once; its store is saved when the snapshot's read answers, also when it fails, so a
// bridge that is away leaves a snapshot without lamps.
std::shared_ptr<RZLumettaPreset> newPresetFromBridge();
std::shared_ptr<RZLumettaGroup> newGroupFromBridge();

// Writes every lamp of the snapshot back to the bridge stored now, under the username stored now;
// nothing is read first and nobody waits for the answers.
void writePresetToBridge(const RZLumettaPreset& preset);
