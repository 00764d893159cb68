/*
 * Archives a preset as its name and hue under the class name RZLumettaPreset and rebuilds it from
 * those keys; unlike a group, it has no lamp list.
 */
#include "model/RZLumettaPreset.h"

#include "bridge/RZHue.h"
#include "platform/KeyedArchiver.h"

QString RZLumettaPreset::archiveClassName() const {
    return QStringLiteral("RZLumettaPreset");
}

void RZLumettaPreset::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(m_name, QStringLiteral("name"));
    coder.encodeObject(KeyedArchiver::objectValue(m_hue), QStringLiteral("hue"));
}

std::shared_ptr<RZLumettaPreset> RZLumettaPreset::initWithCoder(KeyedUnarchiver& coder) {
    auto preset = std::make_shared<RZLumettaPreset>();
    preset->setName(coder.decodeStringForKey(QStringLiteral("name")));
    preset->setHue(coder.decodeObjectOfClassForKey<RZHue>(QStringLiteral("hue")));
    return preset;
}

KeyedUnarchiver::DecodableClasses RZLumettaPreset::decodableClasses() {
    // The hue's classes come first so that the nested hue decodes; the preset store passes this
    // set to its file's reader.
    KeyedUnarchiver::DecodableClasses classes = RZHue::decodableClasses();
    classes.emplace(QStringLiteral("RZLumettaPreset"), KeyedUnarchiver::factoryOf<RZLumettaPreset>());
    return classes;
}
