#pragma once

#include "bridge/RZJSONSerializable.h"

#include <QString>

#include <memory>

// The web discovery service's answer: the first bridge it lists, if any.
class RZHueNUPNP : public RZJSONSerializable {
public:
    static std::shared_ptr<RZHueNUPNP> init();

    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    QString hueID() const { return m_hueID; }
    QString hueIP() const { return m_hueIP; }
    QString hueMACAddress() const { return m_hueMACAddress; }
    QString description() const;

private:
    RZHueNUPNP() = default;

    QString m_hueID;
    QString m_hueIP;
    QString m_hueMACAddress;
};
