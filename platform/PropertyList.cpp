#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>

namespace PropertyList {

namespace {

const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

PlistPtr fromList(const QVariantList& list) {
    PlistPtr array(plist_new_array());
    for (const QVariant& element : list) {
        PlistPtr item = fromVariant(element);
        if (!item)
            return nullptr;
        plist_array_append_item(array.get(), item.release());
    }
    return array;
}

PlistPtr fromMap(const QVariantMap& map) {
    PlistPtr dict(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        PlistPtr item = fromVariant(it.value());
        if (!item)
            return nullptr;
        plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item.release());
    }
    return dict;
}

std::optional<QVariant> listFromArray(plist_t node) {
    QVariantList list;
    const uint32_t size = plist_array_get_size(node);
    for (uint32_t i = 0; i < size; ++i) {
        std::optional<QVariant> element = toVariant(plist_array_get_item(node, i));
        if (!element)
            return std::nullopt;
        list.append(*element);
    }
    return list;
}

std::optional<QVariant> mapFromDict(plist_t node) {
    QVariantMap map;
    bool convertible = true;
    forEachEntry(node, [&](const QString& key, plist_t value) {
        std::optional<QVariant> converted = toVariant(value);
        convertible = converted.has_value();
        if (convertible)
            map.insert(key, *converted);
        return convertible;
    });
    if (!convertible)
        return std::nullopt;
    return map;
}

using Serializer = void (*)(plist_t, char**, uint32_t*);
using Release = void (*)(char*);

QByteArray serialized(plist_t node, Serializer write, Release release) {
    char* bytes = nullptr; // the writers do nothing unless handed a null pointer
    uint32_t length = 0;
    write(node, &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    release(bytes);
    return result;
}

QString stringValue(plist_t node) {
    char* text = nullptr;
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text);
    free(text);
    return result;
}

} // namespace

QDateTime dateFromReferenceSeconds(double seconds) {
    return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
}

double referenceSecondsFromDate(const QDateTime& date) {
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

PlistPtr fromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return PlistPtr(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return PlistPtr(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistPtr(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDateTime: {
        const double seconds = referenceSecondsFromDate(value.toDateTime());
        const double whole = std::floor(seconds);
        return PlistPtr(plist_new_date(int32_t(whole), int32_t(std::lround((seconds - whole) * 1e6))));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return fromList(value.toList());
    case QMetaType::QVariantMap:
        return fromMap(value.toMap());
    default:
        return nullptr;
    }
}

std::optional<QVariant> toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return stringValue(node);
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return bool(flag);
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return qint64(number);
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return number;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, qsizetype(length));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return dateFromReferenceSeconds(double(seconds) + double(micros) / 1e6);
    }
    case PLIST_ARRAY:
        return listFromArray(node);
    case PLIST_DICT:
        return mapFromDict(node);
    default:
        return std::nullopt;
    }
}

PlistPtr parse(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX))
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    return PlistPtr(root);
}

void forEachEntry(plist_t dict, const std::function<bool(const QString& key, plist_t value)>& visit) {
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter, &key, &value);
        const QString name = QString::fromUtf8(key);
        free(key);
        if (!value || !visit(name, value))
            break;
    }
    free(iter);
}

QByteArray toXml(plist_t node) {
    return serialized(node, plist_to_xml, plist_to_xml_free);
}

QByteArray toBinary(plist_t node) {
    return serialized(node, plist_to_bin, plist_to_bin_free);
}

} // namespace PropertyList
