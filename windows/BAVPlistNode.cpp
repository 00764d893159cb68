/*
 * Turns a QVariant tree into display nodes for an outline view. plistNodeFromObject names each
 * value's type through typeName, recurses into lists and maps, and gives collections their element
 * count as value text and scalars a text form through scalarText. List children are keyed "Item
 * 0", "Item 1" and so on; map children come in case-insensitive collated key order from
 * sortedKeys.
 */
#include "windows/BAVPlistNode.h"

#include "platform/TextForm.h"

#include <QCollator>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

namespace {

bool isNull(const QVariant& object) {
    // Both an empty QVariant and one holding std::nullptr_t count as null.
    return !object.isValid() || object.metaType() == QMetaType::fromType<std::nullptr_t>();
}

QString typeName(const QVariant& object) {
    // Only the six numeric types listed count as Number; another one such as QMetaType::Short
    // falls to the default and reads "Unknown".
    switch (object.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("Array");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("Dictionary");
    case QMetaType::QString:
        return QStringLiteral("String");
    case QMetaType::QByteArray:
        return QStringLiteral("Data");
    case QMetaType::QDateTime:
        return QStringLiteral("Date");
    case QMetaType::Bool:
        return QStringLiteral("Boolean");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("Number");
    default:
        return isNull(object) ? QStringLiteral("Null") : QStringLiteral("Unknown");
    }
}

// Bytes in groups of four, as the platform describes data: <0a0b0c0d 0e>.
QString dataText(const QByteArray& bytes) {
    QStringList groups;
    for (qsizetype at = 0; at < bytes.size(); at += 4)
        groups.append(QString::fromLatin1(bytes.mid(at, 4).toHex()));
    return u'<' + groups.join(u' ') + u'>';
}

QString scalarText(const QVariant& object) {
    if (isNull(object))
        return QStringLiteral("null");
    // Integer types fall to the default branch and come out through toString; only Double and
    // Float go through textForm.
    switch (object.typeId()) {
    case QMetaType::Bool:
        return object.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return textForm(std::optional<double>(object.toDouble()));
    case QMetaType::QByteArray:
        return dataText(object.toByteArray());
    case QMetaType::QDateTime:
        // Dates are converted to UTC before formatting, which is what makes the literal "+0000"
        // true.
        return object.toDateTime().toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    default:
        return object.toString();
    }
}

QStringList sortedKeys(const QVariantMap& map) {
    QStringList keys = map.keys();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Map keys are unique and arrive in code-point order; stable_sort keeps that order for keys
    // the case-insensitive collator finds equal, such as "B" and "b".
    std::stable_sort(keys.begin(), keys.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return keys;
}

} // namespace

QString elementCountText(qsizetype count) {
    // Zero gives "0 items"; only exactly one is singular.
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

std::shared_ptr<BAVPlistNode> BAVPlistNode::plistNodeFromObject(const QVariant& object, const QString& key) {
    auto node = std::make_shared<BAVPlistNode>();
    node->setKey(key);
    node->setType(typeName(object));
    // The branch follows the type name typeName chose, so a QStringList also takes the Array path
    // through toList.
    if (node->type() == u"Array") {
        const QVariantList elements = object.toList();
        Children children;
        for (qsizetype i = 0; i < elements.size(); ++i)
            children.append(plistNodeFromObject(elements.at(i), QStringLiteral("Item %1").arg(i)));
        node->setChildren(children);
        node->setValue(elementCountText(elements.size()));
    } else if (node->type() == u"Dictionary") {
        const QVariantMap map = object.toMap();
        Children children;
        for (const QString& name : sortedKeys(map))
            children.append(plistNodeFromObject(map.value(name), name));
        node->setChildren(children);
        node->setValue(elementCountText(map.size()));
    } else {
        // Scalar nodes never get children set, which keeps children() unset exactly where
        // isCollection is false.
        node->setValue(scalarText(object));
    }
    return node;
}

bool BAVPlistNode::isCollection() const {
    return m_type == u"Array" || m_type == u"Dictionary";
}

QString BAVPlistNode::description() const {
    // For example "String node with key name".
    return QStringLiteral("%1 node with key %2").arg(m_type, m_key);
}
