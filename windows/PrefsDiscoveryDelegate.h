#pragma once

#include "bridge/RZHueDiscover.h"

#include <QPointer>

class RZLumettaPrefsViewController;

// A discoverer holds its delegate until its run ends; this stand-in passes the report on to the
// preferences while they exist, so that a run in progress never keeps them alive.
class PrefsDiscoveryDelegate : public RZHueDiscoverDelegate {
public:
    explicit PrefsDiscoveryDelegate(RZLumettaPrefsViewController* controller) : m_controller(controller) {}
    void foundHueAt(const QString& host, const std::shared_ptr<QString>& log) override;

private:
    QPointer<RZLumettaPrefsViewController> m_controller;
};
