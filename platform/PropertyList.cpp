/*
 * Reads property lists in either form by their leading signature, and maps PlistValue trees to and
 * from QVariant. Both mappings recurse through arrays and dictionaries. Either one gives nothing
 * for the whole tree as soon as any element cannot be mapped, so a partial tree never reaches the
 * caller. Dates go through PlistDate, which checks the range of years on the way to QDateTime.
 */
#include "platform/PropertyList.h"

#include "platform/BinaryPlist.h"
#include "platform/PlistDate.h"
#include "platform/XmlPlist.h"

#include <QDateTime>
#include <limits>

namespace PropertyList {

namespace {

using Type = PlistValue::Type;

} // namespace

std::optional<PlistValue> parse(const QByteArray& bytes, QString* reason) {
    // Anything without the binary signature, empty input included, goes to the XML reader together
    // with reason.
    if (!bytes.startsWith("bplist00"))
        return XmlPlist::read(bytes, reason);
    std::optional<PlistValue> root = BinaryPlist::read(bytes);
    // The binary reader gives no reason of its own, so one is written here.
    if (!root && reason)
        *reason = QStringLiteral("a damaged binary property list");
    return root;
}

std::optional<PlistValue> fromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return PlistValue(value.toString());
    case QMetaType::Bool:
        return PlistValue(value.toBool());
    case QMetaType::Int:
    // Every unsigned 32-bit value fits into qint64 as it is.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return PlistValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // 2^63 - 1 is kept, and 2^63 or more is refused rather than wrapped to a negative number.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return PlistValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistValue(value.toDouble());
    case QMetaType::QByteArray:
        return PlistValue(value.toByteArray());
    case QMetaType::QDateTime:
        // An invalid QDateTime has no seconds to store, so it is refused.
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return PlistValue(PlistValue::Date{PlistDate::fromDateTime(value.toDateTime())});
    case QMetaType::QVariantList:
    // toList turns a QStringList into QString variants, each of which becomes a String.
    case QMetaType::QStringList: {
        PlistValue::Array items;
        for (const QVariant& element : value.toList()) {
            std::optional<PlistValue> item = fromVariant(element);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    case QMetaType::QVariantMap: {
        // QVariantMap iterates in key order, so the dictionary's entries come out sorted by key.
        const QVariantMap map = value.toMap();
        PlistValue::Dictionary entries;
        entries.reserve(size_t(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            std::optional<PlistValue> member = fromVariant(it.value());
            if (!member)
                return std::nullopt;
            entries.emplace_back(it.key(), std::move(*member));
        }
        return PlistValue(std::move(entries));
    }
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> toVariant(const PlistValue& value) {
    switch (value.type()) {
    case Type::Boolean:
        return value.toBool();
    case Type::Integer:
        return value.toInteger();
    case Type::Real:
        return value.toReal();
    case Type::Date: {
        const std::optional<QDateTime> date = PlistDate::toDateTime(value.toDate());
        return date ? std::optional<QVariant>(*date) : std::nullopt;
    }
    case Type::Data:
        return value.toData();
    case Type::String:
        return value.toString();
    // A Uid has no QVariant counterpart, so any tree containing one gives nothing.
    case Type::Uid:
        return std::nullopt;
    case Type::Array: {
        QVariantList list;
        list.reserve(qsizetype(value.items().size()));
        for (const PlistValue& item : value.items()) {
            std::optional<QVariant> element = toVariant(item);
            if (!element)
                return std::nullopt;
            list.append(std::move(*element));
        }
        return list;
    }
    case Type::Dictionary: {
        // Should a key occur twice, map.insert lets the later value replace the earlier one.
        QVariantMap map;
        for (const auto& [key, member] : value.entries()) {
            std::optional<QVariant> element = toVariant(member);
            if (!element)
                return std::nullopt;
            map.insert(key, std::move(*element));
        }
        return map;
    }
    }
    // Reached only for a value outside the Type enum.
    return std::nullopt;
}

} // namespace PropertyList
