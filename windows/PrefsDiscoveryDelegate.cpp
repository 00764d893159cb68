/*
 * Relays discovery reports to the discovery sheet.
 */
#include "windows/PrefsDiscoveryDelegate.h"

#include "windows/PrefsDiscovery.h"

void PrefsDiscoveryDelegate::foundHueAt(const QString& host, const std::shared_ptr<QString>& log) {
    // Null once the sheet is destroyed; reports then go nowhere.
    if (m_discovery)
        m_discovery->foundHueAt(host, log);
}
