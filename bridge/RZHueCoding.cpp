#include "bridge/RZHue.h"

#include "bridge/RZHueLight.h"
#include "bridge/RZSchedule.h"
#include "platform/KeyedArchiver.h"

QString RZHue::archiveClassName() const {
    return QStringLiteral("RZHue");
}

// Name, software version and the authenticated flag belong to one read and are not kept.
void RZHue::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(m_readURL, QStringLiteral("getURL"));
    coder.encodeObject(m_writeURL, QStringLiteral("putURL"));
    coder.encodeObject(m_host, QStringLiteral("host"));
    coder.encodeObject(KeyedArchiver::arrayValue(m_lights), QStringLiteral("lights"));
    coder.encodeObject(KeyedArchiver::arrayValue(m_schedules), QStringLiteral("schedules"));
    coder.encodeObject(m_username, QStringLiteral("username"));
}

// Straight into the fields, without the setters: the snapshot keeps its URLs, and those of its
// lamps, until setHost or setUsername brings them up to date. The device type comes from the
// constructor, the authenticated flag stays clear.
std::shared_ptr<RZHue> RZHue::initWithCoder(KeyedUnarchiver& coder) {
    auto hue = std::make_shared<RZHue>();
    hue->m_username = coder.decodeStringForKey(QStringLiteral("username"));
    hue->m_host = coder.decodeStringForKey(QStringLiteral("host"));
    hue->m_readURL = coder.decodeURLForKey(QStringLiteral("getURL"));
    hue->m_writeURL = coder.decodeURLForKey(QStringLiteral("putURL"));
    hue->m_lights = coder.decodeArrayOfClassForKey<RZHueLight>(QStringLiteral("lights"))
                        .value_or(QList<std::shared_ptr<RZHueLight>>());
    hue->m_schedules = coder.decodeArrayOfClassForKey<RZSchedule>(QStringLiteral("schedules"))
                           .value_or(QList<std::shared_ptr<RZSchedule>>());
    return hue;
}

KeyedUnarchiver::DecodableClasses RZHue::decodableClasses() {
    return {{QStringLiteral("RZHue"), KeyedUnarchiver::factoryOf<RZHue>()},
            {QStringLiteral("RZHueLight"), KeyedUnarchiver::factoryOf<RZHueLight>()},
            {QStringLiteral("RZSchedule"), KeyedUnarchiver::factoryOf<RZSchedule>()}};
}
