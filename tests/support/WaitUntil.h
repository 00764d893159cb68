#pragma once

#include <functional>

// Runs the event loop until `condition` holds or `milliseconds` have passed; true when it held.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
