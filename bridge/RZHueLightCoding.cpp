#include "bridge/RZHueLight.h"

#include "platform/KeyedArchiver.h"

namespace {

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
    if (!list)
        return std::nullopt;
    QList<double> numbers;
    for (const QVariant& element : *list) {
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
    coder.encodeObject(name_, QStringLiteral("name"));
    coder.encodeObject(modelid_, QStringLiteral("modelid"));
    coder.encodeObject(swversion_, QStringLiteral("swversion"));
    coder.encodeObject(type_, QStringLiteral("type"));
    coder.encodeObject(KeyedArchiver::numberValue(brightness_), QStringLiteral("brightness"));
    coder.encodeObject(colorMode_, QStringLiteral("colorMode"));
    coder.encodeObject(KeyedArchiver::numberValue(hue_), QStringLiteral("hue"));
    coder.encodeObject(type_, QStringLiteral("bulbType"));
    coder.encodeObject(on_, QStringLiteral("on"));
    coder.encodeObject(numberList(xy_), QStringLiteral("xy"));
    coder.encodeObject(KeyedArchiver::numberValue(colorTemperature_), QStringLiteral("colorTemperature"));
    coder.encodeObject(KeyedArchiver::numberValue(saturation_), QStringLiteral("saturation"));
    coder.encodeObject(readURL_, QStringLiteral("getURL"));
    coder.encodeObject(writeURL_, QStringLiteral("putURL"));
    coder.encodeObject(KeyedArchiver::numberValue(number_), QStringLiteral("number"));
    coder.encodeObject(host_, QStringLiteral("host"));
    coder.encodeObject(username_, QStringLiteral("username"));
}

// Fields are set directly: the setters would recompute the URLs, and an archived lamp keeps
// the URLs it was stored with until its bridge object gives it a host or username.
std::shared_ptr<RZHueLight> RZHueLight::initWithCoder(KeyedUnarchiver& coder) {
    auto light = init();
    light->name_ = coder.decodeStringForKey(QStringLiteral("name"));
    light->modelid_ = coder.decodeStringForKey(QStringLiteral("modelid"));
    light->swversion_ = coder.decodeStringForKey(QStringLiteral("swversion"));
    light->type_ = coder.decodeStringForKey(QStringLiteral("type"));
    light->brightness_ = coder.decodeNumberForKey(QStringLiteral("brightness"));
    light->colorMode_ = coder.decodeStringForKey(QStringLiteral("colorMode"));
    light->hue_ = coder.decodeNumberForKey(QStringLiteral("hue"));
    light->type_ = coder.decodeStringForKey(QStringLiteral("bulbType")); // the later key wins
    light->on_ = coder.decodeBoolForKey(QStringLiteral("on"));
    light->xy_ = decodeNumberList(coder, QStringLiteral("xy"));
    light->colorTemperature_ = coder.decodeNumberForKey(QStringLiteral("colorTemperature"));
    light->saturation_ = coder.decodeNumberForKey(QStringLiteral("saturation"));
    light->readURL_ = coder.decodeURLForKey(QStringLiteral("getURL"));
    light->writeURL_ = coder.decodeURLForKey(QStringLiteral("putURL"));
    const std::optional<double> number = coder.decodeNumberForKey(QStringLiteral("number"));
    light->number_ = number ? std::optional<qint64>(qint64(*number)) : std::nullopt;
    light->host_ = coder.decodeStringForKey(QStringLiteral("host"));
    light->username_ = coder.decodeStringForKey(QStringLiteral("username"));
    return light;
}
