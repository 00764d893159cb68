#pragma once

#include "sim/SimBridge.h"

#include <QUdpSocket>

// Discovery kept on loopback: the web discovery answer comes from a simulated bridge that a test
// fills, and the SSDP search goes to a socket nobody answers from. Discovery reads both settings at
// the start of each run, so make this before the run starts; one per test keeps tests apart.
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
