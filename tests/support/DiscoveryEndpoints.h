#pragma once

#include <QString>

// Discovery reads its endpoints from the environment at the start of every run. Tests point
// both at loopback before anything runs, so that no test ever reaches the vendor's service or
// the network-wide SSDP multicast group.

// The web service at `webURL` ("http://127.0.0.1:PORT/"), SSDP searches to 127.0.0.1:`ssdpPort`.
void pointDiscoveryAt(const QString& webURL, quint16 ssdpPort);
// Both endpoints on loopback ports where nothing answers.
void pointDiscoveryNowhere();
