#include "windows/PrefsDiscoveryDelegate.h"

#include "windows/RZLumettaPrefsViewController.h"

void PrefsDiscoveryDelegate::foundHueAt(const QString& host, const std::shared_ptr<QString>& log) {
    if (m_controller)
        m_controller->foundHueAt(host, log);
}
