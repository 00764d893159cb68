#include "platform/KeyedArchiver.h"

#include <QDateTime>
#include <QUrl>
#include <cmath>

namespace {

const QStringList mutableArrayClasses{"NSMutableArray", "NSArray", "NSObject"};
const QStringList mutableDictionaryClasses{"NSMutableDictionary", "NSDictionary", "NSObject"};
const QStringList urlClasses{"NSURL", "NSObject"};
const QStringList dateClasses{"NSDate", "NSObject"};

PlistPtr uidArray(const std::vector<quint64>& uids) {
    PlistPtr array(plist_new_array());
    for (quint64 uid : uids)
        plist_array_append_item(array.get(), plist_new_uid(uid));
    return array;
}

} // namespace

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root) {
    KeyedArchiver archiver;
    archiver.append(plist_new_string("$null"));
    const quint64 rootUid = archiver.encodeValue(root);

    PlistPtr objects(plist_new_array());
    for (PlistPtr& object : archiver.m_objects)
        plist_array_append_item(objects.get(), object.release());
    PlistPtr top(plist_new_dict());
    plist_dict_set_item(top.get(), "root", plist_new_uid(rootUid));
    PlistPtr archive(plist_new_dict());
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(archive.get(), "$top", top.release());
    plist_dict_set_item(archive.get(), "$objects", objects.release());
    return PropertyList::toBinary(archive.get());
}

QByteArray KeyedArchiver::archiveKey(const QString& key) {
    return (key.startsWith(u'$') ? u'$' + key : key).toUtf8();
}

QVariant KeyedArchiver::numberValue(const std::optional<double>& number) {
    if (!number)
        return QVariant();
    const double value = *number;
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

void KeyedArchiver::encodeObject(const QVariant& object, const QString& key) {
    setInCurrent(key, plist_new_uid(encodeValue(object)));
}

void KeyedArchiver::encodeBool(bool value, const QString& key) {
    setInCurrent(key, plist_new_bool(value));
}

void KeyedArchiver::encodeInteger(qint64 value, const QString& key) {
    setInCurrent(key, plist_new_uint(uint64_t(value)));
}

void KeyedArchiver::encodeDouble(double value, const QString& key) {
    setInCurrent(key, plist_new_real(value));
}

void KeyedArchiver::setInCurrent(const QString& key, plist_t node) {
    plist_dict_set_item(m_current, archiveKey(key).constData(), node);
}

quint64 KeyedArchiver::reserve() {
    m_objects.emplace_back();
    return m_objects.size() - 1;
}

quint64 KeyedArchiver::append(plist_t node) {
    m_objects.emplace_back(node);
    return m_objects.size() - 1;
}

void KeyedArchiver::finish(quint64 uid, plist_t dict, const QStringList& classes) {
    plist_dict_set_item(dict, "$class", plist_new_uid(classReference(classes)));
    m_objects[uid].reset(dict);
}

quint64 KeyedArchiver::encodeValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<CodingPtr>()) {
        const CodingPtr object = value.value<CodingPtr>();
        return object ? encodeCodingObject(object) : 0;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull() ? 0 : append(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return append(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return append(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::Double:
    case QMetaType::Float:
        return append(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return append(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QUrl:
        return value.toUrl().isEmpty() ? 0 : encodeURL(value.toUrl());
    case QMetaType::QDateTime:
        return encodeDate(value.toDateTime());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return encodeArray(value.toList());
    case QMetaType::QVariantMap:
        return encodeDictionary(value.toMap());
    default:
        return 0;
    }
}

quint64 KeyedArchiver::encodeCodingObject(const CodingPtr& object) {
    const auto known = m_written.find(object.get());
    if (known != m_written.end())
        return known->second;
    const quint64 uid = reserve();
    m_written.emplace(object.get(), uid);
    m_keptAlive.push_back(object);

    plist_t dict = plist_new_dict();
    plist_t outer = m_current;
    m_current = dict;
    object->encodeWithCoder(*this);
    m_current = outer;
    finish(uid, dict, {object->archiveClassName(), "NSObject"});
    return uid;
}

quint64 KeyedArchiver::encodeArray(const QVariantList& array) {
    const quint64 uid = reserve();
    std::vector<quint64> elements;
    for (const QVariant& element : array)
        elements.push_back(encodeValue(element));
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "NS.objects", uidArray(elements).release());
    finish(uid, dict, mutableArrayClasses);
    return uid;
}

quint64 KeyedArchiver::encodeDictionary(const QVariantMap& map) {
    const quint64 uid = reserve();
    std::vector<quint64> keys, values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.push_back(encodeValue(it.key()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.push_back(encodeValue(it.value()));
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "NS.keys", uidArray(keys).release());
    plist_dict_set_item(dict, "NS.objects", uidArray(values).release());
    finish(uid, dict, mutableDictionaryClasses);
    return uid;
}

quint64 KeyedArchiver::encodeURL(const QUrl& url) {
    const quint64 uid = reserve();
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "NS.base", plist_new_uid(0));
    plist_dict_set_item(dict, "NS.relative", plist_new_uid(encodeValue(url.toString())));
    finish(uid, dict, urlClasses);
    return uid;
}

quint64 KeyedArchiver::encodeDate(const QDateTime& date) {
    const quint64 uid = reserve();
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "NS.time", plist_new_real(PropertyList::referenceSecondsFromDate(date)));
    finish(uid, dict, dateClasses);
    return uid;
}

quint64 KeyedArchiver::classReference(const QStringList& classes) {
    const auto known = m_classReferences.constFind(classes.front());
    if (known != m_classReferences.cend())
        return *known;
    PlistPtr names(plist_new_array());
    for (const QString& name : classes)
        plist_array_append_item(names.get(), plist_new_string(name.toUtf8().constData()));
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classname", plist_new_string(classes.front().toUtf8().constData()));
    plist_dict_set_item(dict, "$classes", names.release());
    const quint64 uid = append(dict);
    m_classReferences.insert(classes.front(), uid);
    return uid;
}
