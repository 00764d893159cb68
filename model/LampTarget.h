#pragma once

#include <QList>
#include <QString>

#include <memory>

class RZHue;
class RZHueLight;

// Which lamps an operation acts on, as the menu, the chart views and the windows name them:
// every lamp, the members of every group of a name, one lamp by its index in `lights`, or one lamp
// by its label (LampDescriptionCuts). Texts compare exactly, case included.
class LampTarget {
public:
    enum class Kind { All, Group, LampIndex, LampLabel };

    // The texts the interface carries: "All" for every lamp, "Group" as the marker of a group target.
    static const QString allText;
    static const QString groupMarker;

    static LampTarget all();
    static LampTarget group(const QString& name);
    static LampTarget lampIndex(qint64 index);
    // The text's leading integer, with an optional sign: "3x" is 3, a text without a number 0.
    static LampTarget lampIndexText(const QString& text);
    static LampTarget lampLabel(const QString& label);

    // "All", otherwise a lamp index text (the colour well of "All" or of a lamp).
    static LampTarget allOrLampIndex(const QString& text);
    // "All", otherwise the name of a group in the store at this moment, otherwise a lamp index text
    // (the tool tip of a hexadecimal or RGB "Apply").
    static LampTarget allGroupOrLampIndex(const QString& text);
    // A chart view's `string2` and `string3`: "All", the marker "Group" with the group's name, or a
    // lamp index text.
    static LampTarget chartViewTarget(const QString& target, const QString& groupName);
    // The alarm window's `name` and `name2`: a group's name when `marker` is "Group", otherwise
    // "All" or a lamp label.
    static LampTarget alarmWindowTarget(const QString& name, const QString& marker);

    Kind kind() const { return m_kind; }
    // The group's name or the lamp label; empty for the other kinds.
    const QString& text() const { return m_text; }
    qint64 index() const { return m_index; }

    // The lamps of one read that the target names, in order: every lamp of `lights`; the lamp at
    // the index; the first lamp whose label equals the target's; for a group, the lamps at the
    // indexes of its `lampArray` as they stand now, of every group of the name in store order (a
    // lamp in two such groups comes twice). An index outside `lights` names no lamp.
    QList<std::shared_ptr<RZHueLight>> lampsIn(const RZHue& hue) const;

    bool operator==(const LampTarget& other) const = default;

private:
    LampTarget(Kind kind, QString text, qint64 index) : m_kind(kind), m_text(std::move(text)), m_index(index) {}

    Kind m_kind;
    QString m_text;
    qint64 m_index;
};

// The lamp at `index` of the read's `lights`, or null when the index lies outside it.
std::shared_ptr<RZHueLight> lampAtIndex(const RZHue& hue, qint64 index);
