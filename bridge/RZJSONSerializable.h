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
    // A reply together with its HTTP status; adopters that judge a reply by its status too take
    // this one, the others read the body alone.
    virtual void readFromJSONReply(const std::optional<QJsonValue>& value, [[maybe_unused]] int statusCode) {
        readFromJSONDictionary(value);
    }
};
