#pragma once

#include "bridge/RZHueDiscover.h"

#include <QPointer>

class PrefsDiscovery;

// A discoverer holds its delegate until its run ends; this stand-in passes the report on to the
// discovery sheet while it exists, so that a run in progress never keeps the preferences alive.
class PrefsDiscoveryDelegate : public RZHueDiscoverDelegate {
public:
    explicit PrefsDiscoveryDelegate(PrefsDiscovery* discovery) : m_discovery(discovery) {}
    void foundHueAt(const QString& host, const std::shared_ptr<QString>& log) override;

private:
    QPointer<PrefsDiscovery> m_discovery;
};
