/*
 * Counts mirror starts in a function-local static; only the first start since the last reset
 * writes the log line.
 */
#include "platform/CloudMirror.h"

#include "platform/Log.h"

namespace {

int& starts() {
    static int count = 0;
    return count;
}

} // namespace

void CloudMirror::start() {
    if (starts()++ == 0)
        logLine(QStringLiteral("No cloud key-value store on this system; settings are not mirrored"));
}

int CloudMirror::startCount() {
    return starts();
}

void CloudMirror::resetForTests() {
    starts() = 0;
}
