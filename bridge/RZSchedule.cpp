/*
 * Reads a schedule's name from its JSON object. Any other shape leaves the record untouched, and a
 * name that is not a string clears it.
 */
#include "bridge/RZSchedule.h"

std::shared_ptr<RZSchedule> RZSchedule::init() {
    return std::make_shared<RZSchedule>();
}

void RZSchedule::readFromJSONDictionary(const std::optional<QJsonValue>& value) {
    if (!value || !value->isObject())
        return;
    const QJsonValue name = value->toObject().value(QStringLiteral("name"));
    m_name = name.isString() ? name.toString() : QString();
}
