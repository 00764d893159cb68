/*
 * Writes a lamp to a keyed archive and builds one back from it. Numbers are wrapped by
 * KeyedArchiver::numberValue, xy travels as a list of numbers, and both URLs are stored as readURL
 * and writeURL return them. Reachability, transition time, the hold flag, pending changes and the
 * last write result are not archived, so a decoded lamp takes them from the constructor, with
 * holdUpdates set.
 */
#include "bridge/RZHueLight.h"

#include "platform/KeyedArchiver.h"

namespace {

// An absent list is encoded as an empty QVariant, not as an empty list.
QVariant numberList(const std::optional<QList<double>>& numbers) {
    if (!numbers)
        return QVariant();
    QVariantList list;
    for (double number : *numbers)
        list.append(KeyedArchiver::numberValue(number));
    return list;
}

std::optional<QList<double>> decodeNumberList(KeyedUnarchiver& coder, const QString& key) {
    const std::optional<QVariantList> list = coder.decodeArrayForKey(key);
    // No array under the key leaves xy absent without failing the decode.
    if (!list)
        return std::nullopt;
    QList<double> numbers;
    for (const QVariant& element : *list) {
        // Only integer and floating values pass, so [0.3, 1] with the 1 stored as an integer
        // decodes as 0.3 and 1.0; a single string element fails the whole decode through
        // failWithReason and leaves xy absent.
        if (element.typeId() != QMetaType::LongLong && element.typeId() != QMetaType::Double) {
            coder.failWithReason(QStringLiteral("\"%1\" holds something other than numbers").arg(key));
            return std::nullopt;
        }
        numbers.append(element.toDouble());
    }
    return numbers;
}

} // namespace

QString RZHueLight::archiveClassName() const {
    return QStringLiteral("RZHueLight");
}

void RZHueLight::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(m_name, QStringLiteral("name"));
    coder.encodeObject(m_modelid, QStringLiteral("modelid"));
    coder.encodeObject(m_swversion, QStringLiteral("swversion"));
    coder.encodeObject(m_type, QStringLiteral("type"));
    coder.encodeObject(KeyedArchiver::numberValue(m_brightness), QStringLiteral("brightness"));
    coder.encodeObject(m_colorMode, QStringLiteral("colorMode"));
    coder.encodeObject(KeyedArchiver::numberValue(m_hue), QStringLiteral("hue"));
    // The same m_type goes out a second time under this key; decoding reads both keys into m_type.
    coder.encodeObject(m_type, QStringLiteral("bulbType"));
    coder.encodeObject(m_on, QStringLiteral("on"));
    coder.encodeObject(numberList(m_xy), QStringLiteral("xy"));
    coder.encodeObject(KeyedArchiver::numberValue(m_colorTemperature), QStringLiteral("colorTemperature"));
    coder.encodeObject(KeyedArchiver::numberValue(m_saturation), QStringLiteral("saturation"));
    // Through the getters, so URLs marked stale are rebuilt before they are stored.
    coder.encodeObject(readURL(), QStringLiteral("getURL"));
    coder.encodeObject(writeURL(), QStringLiteral("putURL"));
    coder.encodeObject(KeyedArchiver::numberValue(m_number), QStringLiteral("number"));
    coder.encodeObject(m_host, QStringLiteral("host"));
    coder.encodeObject(m_username, QStringLiteral("username"));
}

// Fields are set directly: the setters would recompute the URLs, and an archived lamp keeps
// the URLs it was stored with until its bridge object gives it a host or username.
std::shared_ptr<RZHueLight> RZHueLight::initWithCoder(KeyedUnarchiver& coder) {
    auto light = init();
    light->m_name = coder.decodeStringForKey(QStringLiteral("name"));
    light->m_modelid = coder.decodeStringForKey(QStringLiteral("modelid"));
    light->m_swversion = coder.decodeStringForKey(QStringLiteral("swversion"));
    light->m_type = coder.decodeStringForKey(QStringLiteral("type"));
    light->m_brightness = coder.decodeNumberForKey(QStringLiteral("brightness"));
    light->m_colorMode = coder.decodeStringForKey(QStringLiteral("colorMode"));
    light->m_hue = coder.decodeNumberForKey(QStringLiteral("hue"));
    light->m_type = coder.decodeStringForKey(QStringLiteral("bulbType")); // the later key wins
    light->m_on = coder.decodeBoolForKey(QStringLiteral("on"));
    light->m_xy = decodeNumberList(coder, QStringLiteral("xy"));
    light->m_colorTemperature = coder.decodeNumberForKey(QStringLiteral("colorTemperature"));
    light->m_saturation = coder.decodeNumberForKey(QStringLiteral("saturation"));
    light->m_readURL = coder.decodeURLForKey(QStringLiteral("getURL"));
    light->m_writeURL = coder.decodeURLForKey(QStringLiteral("putURL"));
    light->m_number = coder.decodeIntegerNumberForKey(QStringLiteral("number"));
    light->m_host = coder.decodeStringForKey(QStringLiteral("host"));
    light->m_username = coder.decodeStringForKey(QStringLiteral("username"));
    return light;
}
