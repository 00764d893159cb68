#pragma once

#include "sim/SimBridge.h"

#include <QUdpSocket>

// Discovery for a whole test program, kept on loopback: the web discovery answer comes from a
// simulated bridge that a test fills, and the SSDP search goes to a socket nobody answers from.
// Discovery reads both settings once per process, so make this before the first discovery runs.
class LoopbackDiscovery {
public:
    LoopbackDiscovery();

    // Lists the bridge at hostWithPort ("127.0.0.1:PORT") in the web answer, or nothing when null.
    void announce(const QString& hostWithPort);
    int webRequestCount() const;

private:
    SimBridge m_directory;
    QUdpSocket m_silentSsdpTarget;
};
