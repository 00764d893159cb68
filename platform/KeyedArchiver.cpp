#include "platform/KeyedArchiver.h"

#include "platform/BinaryPlist.h"
#include "platform/PlistDate.h"

#include <QDateTime>
#include <QUrl>
#include <cmath>

namespace {

const QStringList mutableArrayClasses{"NSMutableArray", "NSArray", "NSObject"};
const QStringList mutableDictionaryClasses{"NSMutableDictionary", "NSDictionary", "NSObject"};
const QStringList urlClasses{"NSURL", "NSObject"};
const QStringList dateClasses{"NSDate", "NSObject"};

PlistValue uidArray(const std::vector<quint64>& uids) {
    PlistValue::Array array;
    array.reserve(uids.size());
    for (quint64 uid : uids)
        array.emplace_back(PlistValue::Uid{uid});
    return array;
}

PlistValue::Uid uid(quint64 value) {
    return PlistValue::Uid{value};
}

} // namespace

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root) {
    KeyedArchiver archiver;
    archiver.append(QStringLiteral("$null"));
    const quint64 rootUid = archiver.encodeValue(root);

    PlistValue top;
    top.insert(QStringLiteral("root"), uid(rootUid));
    PlistValue archive;
    archive.insert(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), qint64(100000));
    archive.insert(QStringLiteral("$top"), std::move(top));
    archive.insert(QStringLiteral("$objects"), PlistValue::Array(std::move(archiver.m_objects)));
    return BinaryPlist::write(archive);
}

QString KeyedArchiver::archiveKey(const QString& key) {
    return key.startsWith(u'$') ? u'$' + key : key;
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
    setInCurrent(key, uid(encodeValue(object)));
}

void KeyedArchiver::encodeBool(bool value, const QString& key) {
    setInCurrent(key, value);
}

void KeyedArchiver::encodeInteger(qint64 value, const QString& key) {
    setInCurrent(key, value);
}

void KeyedArchiver::encodeDouble(double value, const QString& key) {
    setInCurrent(key, value);
}

void KeyedArchiver::setInCurrent(const QString& key, PlistValue value) {
    m_current->insert(archiveKey(key), std::move(value));
}

quint64 KeyedArchiver::reserve() {
    m_objects.emplace_back();
    return m_objects.size() - 1;
}

quint64 KeyedArchiver::append(PlistValue value) {
    m_objects.push_back(std::move(value));
    return m_objects.size() - 1;
}

void KeyedArchiver::finish(quint64 index, PlistValue dict, const QStringList& classes) {
    dict.insert(QStringLiteral("$class"), uid(classReference(classes)));
    m_objects[index] = std::move(dict);
}

quint64 KeyedArchiver::encodeValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<CodingPtr>()) {
        const CodingPtr object = value.value<CodingPtr>();
        return object ? encodeCodingObject(object) : 0;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull() ? 0 : append(value.toString());
    case QMetaType::Bool:
        return append(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return append(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return append(value.toDouble());
    case QMetaType::QByteArray:
        return append(value.toByteArray());
    case QMetaType::QUrl:
        // An invalid URL has no text to keep: it is archived as nil, so the archive still reads.
        return value.toUrl().isValid() && !value.toUrl().isEmpty() ? encodeURL(value.toUrl()) : 0;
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
    const quint64 index = reserve();
    m_written.emplace(object.get(), index);
    m_keptAlive.push_back(object);

    PlistValue dict;
    PlistValue* outer = m_current;
    m_current = &dict;
    object->encodeWithCoder(*this);
    m_current = outer;
    finish(index, std::move(dict), {object->archiveClassName(), "NSObject"});
    return index;
}

quint64 KeyedArchiver::encodeArray(const QVariantList& array) {
    const quint64 index = reserve();
    std::vector<quint64> elements;
    elements.reserve(size_t(array.size()));
    for (const QVariant& element : array)
        elements.push_back(encodeValue(element));
    PlistValue dict;
    dict.insert(QStringLiteral("NS.objects"), uidArray(elements));
    finish(index, std::move(dict), mutableArrayClasses);
    return index;
}

quint64 KeyedArchiver::encodeDictionary(const QVariantMap& map) {
    const quint64 index = reserve();
    std::vector<quint64> keys, values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.push_back(encodeValue(it.key()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.push_back(encodeValue(it.value()));
    PlistValue dict;
    dict.insert(QStringLiteral("NS.keys"), uidArray(keys));
    dict.insert(QStringLiteral("NS.objects"), uidArray(values));
    finish(index, std::move(dict), mutableDictionaryClasses);
    return index;
}

quint64 KeyedArchiver::encodeURL(const QUrl& url) {
    const quint64 index = reserve();
    PlistValue dict;
    dict.insert(QStringLiteral("NS.base"), uid(0));
    dict.insert(QStringLiteral("NS.relative"), uid(encodeValue(url.toString())));
    finish(index, std::move(dict), urlClasses);
    return index;
}

quint64 KeyedArchiver::encodeDate(const QDateTime& date) {
    const quint64 index = reserve();
    PlistValue dict;
    dict.insert(QStringLiteral("NS.time"), PlistDate::fromDateTime(date));
    finish(index, std::move(dict), dateClasses);
    return index;
}

quint64 KeyedArchiver::classReference(const QStringList& classes) {
    const auto known = m_classReferences.constFind(classes.front());
    if (known != m_classReferences.cend())
        return *known;
    PlistValue::Array names;
    for (const QString& name : classes)
        names.emplace_back(name);
    PlistValue dict;
    dict.insert(QStringLiteral("$classname"), classes.front());
    dict.insert(QStringLiteral("$classes"), std::move(names));
    const quint64 index = append(std::move(dict));
    m_classReferences.insert(classes.front(), index);
    return index;
}
