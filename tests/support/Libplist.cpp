/*
 * Wraps libplist: parses bytes into an owning pointer, writes nodes as XML or binary, walks
 * dictionaries, and converts recursively between libplist nodes and PlistValue. toValue returns
 * nullopt for any node type it does not handle, and one failure anywhere inside an array or
 * dictionary fails the whole conversion. fromValue builds children first and passes their
 * ownership to the parent container through release().
 */
#include "Libplist.h"

#include <QString>
#include <cmath>
#include <cstdlib>

namespace Libplist {

namespace {

using Serializer = void (*)(plist_t, char**, uint32_t*);
using Release = void (*)(char*);

// The writer allocates the buffer and reports its length; the bytes are copied into a QByteArray,
// then freed with the matching free function.
QByteArray serialized(plist_t node, Serializer write, Release release) {
    char* bytes = nullptr; // the writers do nothing unless handed a null pointer
    uint32_t length = 0;
    write(node, &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    release(bytes);
    return result;
}

} // namespace

PlistPtr parse(const QByteArray& bytes) {
    plist_t root = nullptr;
    // Empty input is never passed to the parser and yields a null pointer.
    if (!bytes.isEmpty())
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    return PlistPtr(root);
}

QByteArray toXml(plist_t node) {
    return serialized(node, plist_to_xml, plist_to_xml_free);
}

QByteArray toBinary(plist_t node) {
    return serialized(node, plist_to_bin, plist_to_bin_free);
}

// The walk ends when visit returns false or the dictionary runs out.
void forEachEntry(plist_t dict, const std::function<bool(const QString& key, plist_t value)>& visit) {
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter, &key, &value);
        // The key is copied into a QString before its buffer is freed.
        const QString name = QString::fromUtf8(key);
        free(key);
        // A null value marks the end of the entries.
        if (!value || !visit(name, value))
            break;
    }
    free(iter);
}

std::optional<PlistValue> toValue(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue(bool(flag));
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // The unsigned value is reinterpreted as qint64, so values above the signed range turn
        // negative.
        return PlistValue(qint64(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return PlistValue(number);
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // Seconds and microseconds combine into fractional seconds: 5 seconds and 250000
        // microseconds give 5.25.
        return PlistValue(PlistValue::Date{double(seconds) + double(micros) / 1e6});
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return PlistValue(QByteArray(bytes, qsizetype(length)));
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PlistValue(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return PlistValue(PlistValue::Uid{uid});
    }
    case PLIST_ARRAY: {
        PlistValue::Array items;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            std::optional<PlistValue> item = toValue(plist_array_get_item(node, i));
            // A single unconvertible item fails the whole array.
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
        PlistValue::Dictionary entries;
        bool convertible = true;
        forEachEntry(node, [&](const QString& key, plist_t value) {
            std::optional<PlistValue> member = toValue(value);
            // Returning false here stops the walk at the first failure, and convertible keeps that
            // result for after the walk.
            convertible = member.has_value();
            if (convertible)
                entries.emplace_back(key, std::move(*member));
            return convertible;
        });
        // Entries keep the order in which the dictionary was walked.
        return convertible ? std::optional<PlistValue>(PlistValue(std::move(entries))) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

PlistPtr fromValue(const PlistValue& value) {
    using Type = PlistValue::Type;
    switch (value.type()) {
    case Type::Boolean:
        return PlistPtr(plist_new_bool(value.toBool()));
    case Type::Integer:
        // A negative integer is written as its unsigned bit pattern, the reverse of the read
        // above.
        return PlistPtr(plist_new_uint(uint64_t(value.toInteger())));
    case Type::Real:
        return PlistPtr(plist_new_real(value.toReal()));
    case Type::Date: {
        // Flooring keeps the microseconds non-negative: -1.25 splits into -2 seconds and 750000
        // microseconds.
        const double whole = std::floor(value.toDate());
        return PlistPtr(plist_new_date(int32_t(whole), int32_t(std::lround((value.toDate() - whole) * 1e6))));
    }
    case Type::Data:
        return PlistPtr(plist_new_data(value.toData().constData(), uint64_t(value.toData().size())));
    case Type::String:
        // The text goes in as a null-terminated UTF-8 string.
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case Type::Uid:
        return PlistPtr(plist_new_uid(value.toUid()));
    case Type::Array: {
        PlistPtr array(plist_new_array());
        for (const PlistValue& item : value.items())
            plist_array_append_item(array.get(), fromValue(item).release());
        return array;
    }
    case Type::Dictionary: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, member] : value.entries())
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), fromValue(member).release());
        return dict;
    }
    }
    // Reached only for a type value outside the enumerators handled above; the result is a null
    // pointer.
    return nullptr;
}

} // namespace Libplist
