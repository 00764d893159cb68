#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// One node of a property-list tree as an outline view shows it: key, type name, value text,
// and for arrays and dictionaries the element nodes.
class BAVPlistNode {
public:
    using Children = QList<std::shared_ptr<BAVPlistNode>>;

    // Builds the whole subtree of `object` (QVariant as property-list and JSON readers give them).
    static std::shared_ptr<BAVPlistNode> plistNodeFromObject(const QVariant& object, const QString& key);

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    const QString& type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    const std::optional<Children>& children() const { return m_children; }
    void setChildren(const std::optional<Children>& children) { m_children = children; }

    bool isCollection() const;
    QString description() const;

private:
    QString m_key;
    QString m_type;
    QString m_value;
    std::optional<Children> m_children; // unset for scalar types
};

// "1 item", otherwise "<count> items".
QString elementCountText(qsizetype count);
