#pragma once

#include <QtGlobal>

namespace Bench {

// The resident set of a running process in bytes (VmRSS of /proc/PID/status); 0 when unknown.
double residentBytes(qint64 processId);

} // namespace Bench
