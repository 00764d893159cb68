#include "DiscoveryEndpoints.h"

#include <QByteArray>

void pointDiscoveryAt(const QString& webURL, quint16 ssdpPort) {
    qputenv("LUMETTA_DISCOVERY_URL", webURL.toUtf8());
    qputenv("LUMETTA_SSDP_TARGET", "127.0.0.1:" + QByteArray::number(ssdpPort));
}

void pointDiscoveryNowhere() {
    // Port 9 is the discard service: closed on a test machine, and harmless if open.
    pointDiscoveryAt(QStringLiteral("http://127.0.0.1:9/"), 9);
}
