/*
 * Fills the web discovery record from the service's reply, which is expected as a JSON array of
 * bridge objects. Only the first entry is read, and any other shape leaves the three fields as
 * they were; description() prints them through textForm.
 */
#include "bridge/RZHueNUPNP.h"

#include "platform/TextForm.h"

#include <QJsonArray>
#include <QJsonObject>

std::shared_ptr<RZHueNUPNP> RZHueNUPNP::init() {
    return std::shared_ptr<RZHueNUPNP>(new RZHueNUPNP);
}

// An absent, non-array or empty value returns early, so a bad later reply keeps the fields of an
// earlier one. Keys missing from the first object turn into empty strings.
void RZHueNUPNP::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    if (!value || !value->isArray() || value->toArray().isEmpty())
        return;
    const QJsonValue first = value->toArray().first();
    if (!first.isObject())
        return;
    const QJsonObject bridge = first.toObject();
    m_hueID = bridge.value("id").toString();
    m_hueIP = bridge.value("internalipaddress").toString();
    m_hueMACAddress = bridge.value("macaddress").toString();
}

QString RZHueNUPNP::description() const {
    return QStringLiteral("ID: %1\nIP: %2\nMAC: %3\n")
        .arg(textForm(m_hueID), textForm(m_hueIP), textForm(m_hueMACAddress));
}
