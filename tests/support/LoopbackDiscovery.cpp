/*
 * Keeps discovery on loopback through two environment variables: the web lookup goes to a
 * simulated bridge's directory, and the SSDP search goes to a bound UDP socket that never replies.
 * announce rewrites the directory's entries, and webRequestCount counts the recorded requests to
 * "/".
 */
#include "LoopbackDiscovery.h"

#include <QJsonArray>
#include <QJsonObject>

LoopbackDiscovery::LoopbackDiscovery() {
    m_directory.listen();
    m_silentSsdpTarget.bind(QHostAddress::LocalHost, 0);
    qputenv("LUMETTA_DISCOVERY_URL", QStringLiteral("http://%1/").arg(m_directory.hostWithPort()).toUtf8());
    qputenv("LUMETTA_SSDP_TARGET", QStringLiteral("127.0.0.1:%1").arg(m_silentSsdpTarget.localPort()).toUtf8());
    // Starts with an empty list, so a run before any announce finds no bridge over the web.
    announce(QString());
}

void LoopbackDiscovery::announce(const QString& hostWithPort) {
    QJsonArray entries;
    if (!hostWithPort.isNull())
        entries.append(QJsonObject{
            {"id", "001788fffe000001"}, {"internalipaddress", hostWithPort}, {"macaddress", "00:17:88:00:00:01"}});
    m_directory.setNupnpEntries(entries);
}

int LoopbackDiscovery::webRequestCount() const {
    int count = 0;
    for (const auto& request : m_directory.requests())
        count += request.path == QLatin1String("/");
    return count;
}
