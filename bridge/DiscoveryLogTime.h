#pragma once

#include <QString>

// The current time as every line of the discovery log starts with it: "2026-12-15 13:04:05 +0000".
QString discoveryLogTime();
