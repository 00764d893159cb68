#pragma once

#include <QString>
#include <QUrl>

#include <optional>

struct SsdpTarget {
    QString host;
    quint16 port = 0;
};

// Where discovery looks: the vendor's web discovery service and the SSDP search
// address, each replaceable through the environment (LUMETTA_DISCOVERY_URL, and
// LUMETTA_SSDP_TARGET as host:port) so that a simulated bridge can stand in.
struct DiscoverySettings {
    QUrl webDiscoveryURL;
    // Absent when the environment names a target that cannot be used: nothing is sent then,
    // rather than falling back to the network-wide multicast address.
    std::optional<SsdpTarget> ssdpTarget;

    static DiscoverySettings read();
    static std::optional<SsdpTarget> parseSsdpTarget(const QString& hostAndPort);
};
