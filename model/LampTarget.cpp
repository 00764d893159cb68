/*
 * Turns interface texts into lamp targets and resolves a target against one bridge read. The
 * factories set a kind with a text or an index. lampsIn matches that against the read's lights,
 * or, for a group, against the store's members at the moment of the call.
 */
#include "model/LampTarget.h"

#include "bridge/LampDescriptionCuts.h"
#include "bridge/RZHue.h"
#include "model/RZLumettaGroupStore.h"
#include "platform/LeadingInteger.h"

const QString LampTarget::allText = QStringLiteral("All");
const QString LampTarget::groupMarker = QStringLiteral("Group");

LampTarget LampTarget::all() {
    return {Kind::All, {}, 0};
}

LampTarget LampTarget::group(const QString& name) {
    return {Kind::Group, name, 0};
}

LampTarget LampTarget::lampIndex(qint64 index) {
    return {Kind::LampIndex, {}, index};
}

LampTarget LampTarget::lampIndexText(const QString& text) {
    return lampIndex(leadingInteger(text));
}

LampTarget LampTarget::lampLabel(const QString& label) {
    return {Kind::LampLabel, label, 0};
}

LampTarget LampTarget::allOrLampIndex(const QString& text) {
    // Only the exact text "All" means every lamp; "all" becomes a lamp index text and, having no
    // number, gives index 0.
    return text == allText ? all() : lampIndexText(text);
}

LampTarget LampTarget::allGroupOrLampIndex(const QString& text) {
    // A group of that name wins over an index text, so a group named "2" targets its members
    // rather than lamp 2.
    if (text != allText && !RZLumettaGroupStore::sharedStore()->groupsNamed(text).isEmpty())
        return group(text);
    return allOrLampIndex(text);
}

LampTarget LampTarget::chartViewTarget(const QString& target, const QString& groupName) {
    return target == groupMarker ? group(groupName) : allOrLampIndex(target);
}

LampTarget LampTarget::alarmWindowTarget(const QString& name, const QString& marker) {
    if (marker == groupMarker)
        return group(name);
    return name == allText ? all() : lampLabel(name);
}

QList<std::shared_ptr<RZHueLight>> LampTarget::lampsIn(const RZHue& hue) const {
    const QList<std::shared_ptr<RZHueLight>> lights = hue.lights();
    QList<std::shared_ptr<RZHueLight>> lamps;
    switch (m_kind) {
    case Kind::All:
        return lights;
    case Kind::LampIndex:
        // A negative index, or one past the end, adds no lamp.
        if (auto lamp = lampAtIndex(hue, m_index))
            lamps.append(lamp);
        break;
    case Kind::LampLabel:
        for (const auto& lamp : lights) {
            // The leading :: calls the free function lampLabel rather than this class's static
            // factory of the same name.
            if (::lampLabel(*lamp) == m_text) {
                lamps.append(lamp);
                break;
            }
        }
        break;
    case Kind::Group:
        for (const auto& group : RZLumettaGroupStore::sharedStore()->groupsNamed(m_text))
            for (const QString& member : group->lampArray())
                if (auto lamp = lampAtIndex(hue, leadingInteger(member)))
                    lamps.append(lamp);
        break;
    }
    return lamps;
}

std::shared_ptr<RZHueLight> lampAtIndex(const RZHue& hue, qint64 index) {
    const QList<std::shared_ptr<RZHueLight>> lights = hue.lights();
    // Both ends are checked before at(), since the qint64 index can be negative or larger than the
    // list.
    return index >= 0 && index < lights.size() ? lights.at(index) : nullptr;
}
