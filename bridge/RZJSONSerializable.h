#pragma once

#include <QJsonValue>

#include <optional>

// An object that a reply body is parsed into. The value is a JSON object, a JSON array, or
// nothing (std::nullopt) when the body was empty or not JSON; each adopter decides what an
// array or nothing means for it.
class RZJSONSerializable {
public:
    virtual ~RZJSONSerializable() = default;
    virtual void readFromJSONDictionary(const std::optional<QJsonValue>& value) = 0;
};
