/*
 * Archives a group under the class name RZLumettaGroup with the keys name, hue and lampArray, and
 * rebuilds it from the same keys.
 */
#include "model/RZLumettaGroup.h"

#include "bridge/RZHue.h"
#include "platform/KeyedArchiver.h"

QString RZLumettaGroup::archiveClassName() const {
    return QStringLiteral("RZLumettaGroup");
}

void RZLumettaGroup::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(m_name, QStringLiteral("name"));
    coder.encodeObject(KeyedArchiver::objectValue(m_hue), QStringLiteral("hue"));
    coder.encodeObject(QVariant(m_lampArray), QStringLiteral("lampArray"));
}

std::shared_ptr<RZLumettaGroup> RZLumettaGroup::initWithCoder(KeyedUnarchiver& coder) {
    auto group = std::make_shared<RZLumettaGroup>();
    group->setName(coder.decodeStringForKey(QStringLiteral("name")));
    group->setHue(coder.decodeObjectOfClassForKey<RZHue>(QStringLiteral("hue")));
    // A missing lampArray decodes as a group with no lamps.
    for (const QVariant& lamp : coder.decodeArrayForKey(QStringLiteral("lampArray")).value_or(QVariantList())) {
        // A non-text element marks the decode as failed, but the loop goes on and still appends
        // that element's toString() form.
        if (lamp.typeId() != QMetaType::QString)
            coder.failWithReason(QStringLiteral("a lamp of a group is no text"));
        group->lampArray().append(lamp.toString());
    }
    return group;
}

KeyedUnarchiver::DecodableClasses RZLumettaGroup::decodableClasses() {
    // Starting from the hue's classes lets the nested hue decode; the group's own factory is then
    // added to them.
    KeyedUnarchiver::DecodableClasses classes = RZHue::decodableClasses();
    classes.emplace(QStringLiteral("RZLumettaGroup"), KeyedUnarchiver::factoryOf<RZLumettaGroup>());
    return classes;
}
