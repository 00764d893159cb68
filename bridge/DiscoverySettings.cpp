/*
 * Builds discovery settings from built-in defaults, then lets the environment replace each; a web
 * variable that is set but empty gives an empty URL, while a malformed SSDP target is logged and
 * leaves no target at all.
 */
#include "bridge/DiscoverySettings.h"

#include "platform/Log.h"

namespace {

const char* const discoveryURLVariable = "LUMETTA_DISCOVERY_URL";
const char* const ssdpTargetVariable = "LUMETTA_SSDP_TARGET";

// The vendor's service; its older address (www.meethue.com/api/nupnp) has been closed since 2019.
QUrl defaultDiscoveryURL() {
    return QUrl(QStringLiteral("https://discovery.meethue.com/"));
}

SsdpTarget defaultSsdpTarget() {
    return {QStringLiteral("239.255.255.250"), 1900};
}

} // namespace

DiscoverySettings DiscoverySettings::read() {
    DiscoverySettings settings{defaultDiscoveryURL(), defaultSsdpTarget()};
    if (qEnvironmentVariableIsSet(discoveryURLVariable))
        settings.webDiscoveryURL = QUrl(qEnvironmentVariable(discoveryURLVariable));
    if (qEnvironmentVariableIsSet(ssdpTargetVariable)) {
        settings.ssdpTarget = parseSsdpTarget(qEnvironmentVariable(ssdpTargetVariable));
        if (!settings.ssdpTarget)
            logLine(QStringLiteral("%1 is not host:port; no SSDP search will be sent").arg(ssdpTargetVariable));
    }
    return settings;
}

std::optional<SsdpTarget> DiscoverySettings::parseSsdpTarget(const QString& hostAndPort) {
    QUrl url;
    url.setAuthority(hostAndPort.trimmed(), QUrl::StrictMode);
    // Rejects a missing host, a missing or zero port and any user info: "bridge:8080" passes,
    // "bridge" and "me@bridge:80" do not.
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0 || !url.userInfo().isEmpty())
        return std::nullopt;
    return SsdpTarget{url.host(), quint16(url.port())};
}
