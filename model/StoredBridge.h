#pragma once

#include <memory>

class RZHue;

// A fresh bridge object for the host and username stored in the standard defaults.
std::shared_ptr<RZHue> storedBridge();
