#include "bridge/RZHue.h"

#include "bridge/RZHueLight.h"
#include "bridge/RZSchedule.h"
#include "platform/KeyedArchiver.h"

QString RZHue::archiveClassName() const {
    return QStringLiteral("RZHue");
}

// Name, software version and the authenticated flag belong to one read and are not kept.
void RZHue::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(readURL_, QStringLiteral("getURL"));
    coder.encodeObject(writeURL_, QStringLiteral("putURL"));
    coder.encodeObject(host_, QStringLiteral("host"));
    coder.encodeObject(KeyedArchiver::arrayValue(lights_), QStringLiteral("lights"));
    coder.encodeObject(KeyedArchiver::arrayValue(schedules_), QStringLiteral("schedules"));
    coder.encodeObject(username_, QStringLiteral("username"));
}

// Straight into the fields, without the setters: the snapshot keeps its URLs, and those of its
// lamps, until setHost or setUsername brings them up to date. The device type comes from the
// constructor, the authenticated flag stays clear.
std::shared_ptr<RZHue> RZHue::initWithCoder(KeyedUnarchiver& coder) {
    auto hue = std::make_shared<RZHue>();
    hue->username_ = coder.decodeStringForKey(QStringLiteral("username"));
    hue->host_ = coder.decodeStringForKey(QStringLiteral("host"));
    hue->readURL_ = coder.decodeURLForKey(QStringLiteral("getURL"));
    hue->writeURL_ = coder.decodeURLForKey(QStringLiteral("putURL"));
    hue->lights_ = coder.decodeArrayOfClassForKey<RZHueLight>(QStringLiteral("lights"))
                       .value_or(QList<std::shared_ptr<RZHueLight>>());
    hue->schedules_ = coder.decodeArrayOfClassForKey<RZSchedule>(QStringLiteral("schedules"))
                          .value_or(QList<std::shared_ptr<RZSchedule>>());
    return hue;
}

KeyedUnarchiver::DecodableClasses RZHue::decodableClasses() {
    return {{QStringLiteral("RZHue"), KeyedUnarchiver::factoryOf<RZHue>()},
            {QStringLiteral("RZHueLight"), KeyedUnarchiver::factoryOf<RZHueLight>()},
            {QStringLiteral("RZSchedule"), KeyedUnarchiver::factoryOf<RZSchedule>()}};
}
