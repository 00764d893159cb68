#include "bridge/DiscoveryLogTime.h"

#include "platform/DateFormatter.h"

#include <QDateTime>

// Stamps discovery log lines with the current UTC time, reusing one formatter built on first use.
QString discoveryLogTime() {
    static const DateFormatter format(QStringLiteral("yyyy-MM-dd HH:mm:ss ZZZ"));
    return format.stringFromDate(QDateTime::currentDateTimeUtc());
}
