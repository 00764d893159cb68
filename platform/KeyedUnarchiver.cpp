#include "platform/KeyedUnarchiver.h"

#include "platform/KeyedArchiver.h"

#include <QDateTime>

namespace {

constexpr size_t deepestNesting = 512;

plist_t member(plist_t dict, const char* name, plist_type type) {
    plist_t node = plist_dict_get_item(dict, name);
    return node && plist_get_node_type(node) == type ? node : nullptr;
}

quint64 uidValue(plist_t node) {
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

bool isString(plist_t node, const char* text) {
    return node && plist_get_node_type(node) == PLIST_STRING && plist_string_val_compare(node, text) == 0;
}

bool isNumberType(int typeId) {
    return typeId == QMetaType::LongLong || typeId == QMetaType::Double || typeId == QMetaType::Bool;
}

} // namespace

std::optional<QVariant> KeyedUnarchiver::unarchiveObjectWithData(const QByteArray& data,
                                                                 const DecodableClasses& classes, QString* reason) {
    auto refuse = [reason](const QString& why) -> std::optional<QVariant> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    PlistPtr archive = PropertyList::parse(data);
    if (!archive)
        return refuse(QStringLiteral("not a property list"));
    if (plist_get_node_type(archive.get()) != PLIST_DICT)
        return refuse(QStringLiteral("the property list is not a dictionary"));
    if (!isString(plist_dict_get_item(archive.get(), "$archiver"), "NSKeyedArchiver"))
        return refuse(QStringLiteral("not written by a keyed archiver"));
    plist_t version = member(archive.get(), "$version", PLIST_UINT);
    if (!version || plist_uint_val_compare(version, 100000) != 0)
        return refuse(QStringLiteral("an archive version other than 100000"));
    plist_t top = member(archive.get(), "$top", PLIST_DICT);
    plist_t root = top ? member(top, "root", PLIST_UID) : nullptr;
    plist_t objects = member(archive.get(), "$objects", PLIST_ARRAY);
    if (!root || !objects)
        return refuse(QStringLiteral("the archive has no root object"));

    KeyedUnarchiver coder(objects, classes);
    QVariant result = coder.decodeUid(uidValue(root));
    if (coder.failed())
        return refuse(coder.m_failure);
    return result;
}

void KeyedUnarchiver::failWithReason(const QString& reason) {
    if (!failed())
        m_failure = reason;
}

plist_t KeyedUnarchiver::valueNode(const QString& key) const {
    return m_current ? plist_dict_get_item(m_current, KeyedArchiver::archiveKey(key).constData()) : nullptr;
}

QVariant KeyedUnarchiver::decodeObjectForKey(const QString& key) {
    return decodeReference(valueNode(key), key);
}

QVariant KeyedUnarchiver::decodeReference(plist_t node, const QString& key) {
    if (!node)
        return QVariant();
    if (plist_get_node_type(node) != PLIST_UID) {
        failWithReason(QStringLiteral("\"%1\" holds a plain value where an object belongs").arg(key));
        return QVariant();
    }
    return decodeUid(uidValue(node));
}

bool KeyedUnarchiver::decodeBoolForKey(const QString& key) {
    plist_t node = valueNode(key);
    if (!node)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN:
        return plist_bool_val_is_true(node);
    case PLIST_UINT:
        return plist_uint_val_compare(node, 0) != 0;
    default:
        break;
    }
    const QVariant value = decodeReference(node, key);
    if (value.isValid() && !isNumberType(value.typeId()))
        failWithReason(QStringLiteral("\"%1\" is no Boolean").arg(key));
    return value.toBool();
}

qint64 KeyedUnarchiver::decodeIntegerForKey(const QString& key) {
    plist_t node = valueNode(key);
    if (node && plist_get_node_type(node) == PLIST_UINT) {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return qint64(number);
    }
    const std::optional<double> number = node ? decodeNumberForKey(key) : std::nullopt;
    return number ? qint64(*number) : 0;
}

QString KeyedUnarchiver::decodeStringForKey(const QString& key) {
    const QVariant value = decodeObjectForKey(key);
    if (!value.isValid())
        return QString();
    if (value.typeId() != QMetaType::QString) {
        failWithReason(QStringLiteral("\"%1\" is no text").arg(key));
        return QString();
    }
    return value.toString();
}

std::optional<double> KeyedUnarchiver::decodeNumberForKey(const QString& key) {
    const QVariant value = decodeObjectForKey(key);
    if (!value.isValid())
        return std::nullopt;
    if (!isNumberType(value.typeId())) {
        failWithReason(QStringLiteral("\"%1\" is no number").arg(key));
        return std::nullopt;
    }
    return value.toDouble();
}

QUrl KeyedUnarchiver::decodeURLForKey(const QString& key) {
    const QVariant value = decodeObjectForKey(key);
    if (value.isValid() && value.typeId() != QMetaType::QUrl)
        failWithReason(QStringLiteral("\"%1\" is no URL").arg(key));
    return value.toUrl();
}

std::optional<QVariantList> KeyedUnarchiver::decodeArrayForKey(const QString& key) {
    const QVariant value = decodeObjectForKey(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QVariantList) {
        failWithReason(QStringLiteral("\"%1\" is no array").arg(key));
        return std::nullopt;
    }
    return value.toList();
}

QVariant KeyedUnarchiver::decodeUid(quint64 uid) {
    if (failed() || uid == 0)
        return QVariant();
    const quint64 count = plist_array_get_size(m_objects);
    if (uid >= count) {
        failWithReason(QStringLiteral("reference %1 points outside the archive's %2 objects").arg(uid).arg(count));
        return QVariant();
    }
    if (const auto known = m_decoded.find(uid); known != m_decoded.end())
        return known->second;
    if (m_inProgress.count(uid)) {
        failWithReason(QStringLiteral("object %1 contains itself").arg(uid));
        return QVariant();
    }
    if (m_inProgress.size() >= deepestNesting) {
        failWithReason(QStringLiteral("objects nested more than %1 deep").arg(deepestNesting));
        return QVariant();
    }
    m_inProgress.insert(uid);
    QVariant value = decodeEntry(plist_array_get_item(m_objects, uint32_t(uid)));
    m_inProgress.erase(uid);
    if (failed())
        return QVariant();
    m_decoded.emplace(uid, value);
    return value;
}

QVariant KeyedUnarchiver::decodeEntry(plist_t entry) {
    plist_t classReference = plist_get_node_type(entry) == PLIST_DICT ? member(entry, "$class", PLIST_UID) : nullptr;
    if (classReference) {
        const QString className = classNameOf(classReference);
        return failed() ? QVariant() : decodeClassed(entry, className);
    }
    const std::optional<QVariant> plain = PropertyList::toVariant(entry);
    if (!plain)
        failWithReason(QStringLiteral("an object holds a reference where a plain value belongs"));
    return plain.value_or(QVariant());
}

QString KeyedUnarchiver::classNameOf(plist_t classReference) {
    const quint64 uid = uidValue(classReference);
    plist_t entry = uid < plist_array_get_size(m_objects) ? plist_array_get_item(m_objects, uint32_t(uid)) : nullptr;
    plist_t name =
        entry && plist_get_node_type(entry) == PLIST_DICT ? member(entry, "$classname", PLIST_STRING) : nullptr;
    if (!name) {
        failWithReason(QStringLiteral("class reference %1 names no class").arg(uid));
        return QString();
    }
    return PropertyList::toVariant(name)->toString();
}

QVariant KeyedUnarchiver::decodeClassed(plist_t entry, const QString& className) {
    if (className == u"NSArray" || className == u"NSMutableArray")
        return decodeArrayEntry(entry);
    if (className == u"NSDictionary" || className == u"NSMutableDictionary")
        return decodeDictionaryEntry(entry);
    if (className == u"NSURL")
        return decodeURLEntry(entry);
    if (className == u"NSNull")
        return QVariant();
    if (className == u"NSMutableString" || className == u"NSString") {
        if (plist_t text = member(entry, "NS.string", PLIST_STRING))
            return PropertyList::toVariant(text).value_or(QVariant());
    } else if (className == u"NSMutableData" || className == u"NSData") {
        if (plist_t bytes = member(entry, "NS.data", PLIST_DATA))
            return PropertyList::toVariant(bytes).value_or(QVariant());
    } else if (className == u"NSDate") {
        if (plist_t time = member(entry, "NS.time", PLIST_REAL)) {
            double seconds = 0;
            plist_get_real_val(time, &seconds);
            return PropertyList::dateFromReferenceSeconds(seconds);
        }
    } else if (const auto factory = m_classes.find(className); factory != m_classes.end()) {
        plist_t outer = m_current;
        m_current = entry;
        CodingPtr object = factory->second(*this);
        m_current = outer;
        if (!object)
            failWithReason(QStringLiteral("%1 could not be decoded").arg(className));
        return failed() ? QVariant() : QVariant::fromValue(object);
    } else {
        failWithReason(QStringLiteral("unknown class %1").arg(className));
        return QVariant();
    }
    failWithReason(QStringLiteral("a damaged %1").arg(className));
    return QVariant();
}

std::optional<QVariantList> KeyedUnarchiver::decodeUidList(plist_t array) {
    QVariantList values;
    const uint32_t count = plist_array_get_size(array);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(array, i);
        if (plist_get_node_type(item) != PLIST_UID) {
            failWithReason(QStringLiteral("a collection holds a plain value in place of a reference"));
            return std::nullopt;
        }
        values.append(decodeUid(uidValue(item)));
        if (failed())
            return std::nullopt;
    }
    return values;
}

QVariant KeyedUnarchiver::decodeArrayEntry(plist_t entry) {
    plist_t elements = member(entry, "NS.objects", PLIST_ARRAY);
    const std::optional<QVariantList> values = elements ? decodeUidList(elements) : QVariantList();
    return values ? QVariant(*values) : QVariant();
}

QVariant KeyedUnarchiver::decodeDictionaryEntry(plist_t entry) {
    plist_t keyNodes = member(entry, "NS.keys", PLIST_ARRAY);
    plist_t valueNodes = member(entry, "NS.objects", PLIST_ARRAY);
    if (!keyNodes || !valueNodes || plist_array_get_size(keyNodes) != plist_array_get_size(valueNodes)) {
        failWithReason(QStringLiteral("a damaged dictionary"));
        return QVariant();
    }
    const std::optional<QVariantList> keys = decodeUidList(keyNodes);
    const std::optional<QVariantList> values = keys ? decodeUidList(valueNodes) : std::nullopt;
    if (!values)
        return QVariant();
    QVariantMap map;
    for (qsizetype i = 0; i < keys->size(); ++i) {
        if (keys->at(i).typeId() != QMetaType::QString) {
            failWithReason(QStringLiteral("a dictionary key is no text"));
            return QVariant();
        }
        map.insert(keys->at(i).toString(), values->at(i));
    }
    return map;
}

QVariant KeyedUnarchiver::decodeURLEntry(plist_t entry) {
    const QVariant base = decodeReference(plist_dict_get_item(entry, "NS.base"), QStringLiteral("NS.base"));
    const QVariant relative = decodeReference(plist_dict_get_item(entry, "NS.relative"), QStringLiteral("NS.relative"));
    if (failed())
        return QVariant();
    if (relative.typeId() != QMetaType::QString || (base.isValid() && base.typeId() != QMetaType::QUrl)) {
        failWithReason(QStringLiteral("a damaged URL"));
        return QVariant();
    }
    const QUrl url(relative.toString());
    return base.isValid() ? base.toUrl().resolved(url) : url;
}
