#pragma once

#include "bridge/RZJSONSerializable.h"

#include <QString>

#include <memory>

// The web discovery service's answer: the first bridge it lists, if any.
class RZHueNUPNP : public RZJSONSerializable {
public:
    static std::shared_ptr<RZHueNUPNP> init();

    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override;

    QString hueID() const { return hueID_; }
    QString hueIP() const { return hueIP_; }
    QString hueMACAddress() const { return hueMACAddress_; }
    QString description() const;

private:
    RZHueNUPNP() = default;

    QString hueID_;
    QString hueIP_;
    QString hueMACAddress_;
};
