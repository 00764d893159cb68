/*
 * Turns a parsed keyed archive into QVariant values. unarchiveObjectWithData checks the header and
 * hands the $objects array to a coder. The coder's decodeUid resolves each reference into that
 * array, caching finished objects and marking ones in progress, so a shared object is decoded once
 * and a cycle fails. decodeEntry sends entries with a class to decodeClassed, which handles
 * Foundation classes itself and the rest through registered factories. Factories read their
 * members through the decode*ForKey methods, which look in m_current, the entry being decoded.
 * Only the first failure reason is kept; later steps check failed() and return nothing.
 */
#include "platform/KeyedUnarchiver.h"

#include "platform/KeyedArchiver.h"
#include "platform/PlistDate.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <cmath>

namespace {

using Type = PlistValue::Type;

constexpr size_t deepestNesting = PlistValue::deepestNesting;

// The types a decoded number object can arrive as; a Boolean number object counts as a number, so
// it can be read as an integer or a double.
bool isNumberType(int typeId) {
    return typeId == QMetaType::LongLong || typeId == QMetaType::Double || typeId == QMetaType::Bool;
}

// The whole number a number object holds, toward zero; nothing for one beyond 64 bits or no number at all.
std::optional<qint64> wholeNumber(double number) {
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too; -2^63 is inside and 2^63 is not. For example, 1e19 gives nullopt and -3.7 gives -3,
    // because the conversion truncates.
    if (!(number >= -limit && number < limit))
        return std::nullopt;
    return qint64(number);
}

} // namespace

std::optional<QVariant> KeyedUnarchiver::unarchiveObjectWithData(const QByteArray& data,
                                                                 const DecodableClasses& classes, QString* reason) {
    // The reason pointer may be null; it is written only when given, and the result is always
    // nullopt.
    auto refuse = [reason](const QString& why) -> std::optional<QVariant> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Binary is the archive form; the XML form is read as well, for hand-written archives.
    QString why;
    const std::optional<PlistValue> archive = PropertyList::parse(data, &why);
    if (!archive)
        return refuse(QStringLiteral("not a property list: %1").arg(why));
    if (!archive->is(Type::Dictionary))
        return refuse(QStringLiteral("the property list is not a dictionary"));
    const PlistValue* archiver = archive->member(u"$archiver", Type::String);
    // Both the archiver name and the version must match before any object is read; a key of
    // another type counts as missing.
    if (!archiver || archiver->toString() != u"NSKeyedArchiver")
        return refuse(QStringLiteral("not written by a keyed archiver"));
    const PlistValue* version = archive->member(u"$version", Type::Integer);
    if (!version || version->toInteger() != 100000)
        return refuse(QStringLiteral("an archive version other than 100000"));
    const PlistValue* top = archive->member(u"$top", Type::Dictionary);
    // root is looked for only when $top is a dictionary, so a missing $top and a missing root give
    // the same refusal.
    const PlistValue* root = top ? top->member(u"root", Type::Uid) : nullptr;
    const PlistValue* objects = archive->member(u"$objects", Type::Array);
    if (!root || !objects)
        return refuse(QStringLiteral("the archive has no root object"));

    // The coder keeps references to the object list and the class table, which `archive` and the
    // caller keep alive until this call returns.
    KeyedUnarchiver coder(objects->items(), classes);
    // A root reference of UID 0 decodes as nil without failing, so the result is then a valid
    // optional holding an invalid QVariant.
    QVariant result = coder.decodeUid(root->toUid());
    if (coder.failed())
        return refuse(coder.m_failure);
    return result;
}

void KeyedUnarchiver::failWithReason(const QString& reason) {
    // Only the first reason is kept, since later faults usually follow from it; this also keeps a
    // factory's own reason over the generic one in decodeClassed.
    if (!failed())
        m_failure = reason;
}

const PlistValue* KeyedUnarchiver::valueNode(const QString& key) const {
    // The key is escaped as the archiver escapes it, so a member key starting with "$" finds its
    // "$$" form. Outside a factory call m_current is null and every key reads as missing.
    return m_current ? m_current->member(KeyedArchiver::archiveKey(key)) : nullptr;
}

QVariant KeyedUnarchiver::decodeObjectForKey(const QString& key) {
    return decodeReference(valueNode(key), key);
}

QVariant KeyedUnarchiver::decodeReference(const PlistValue* node, const QString& key) {
    // A missing member is nil and no fault. A present member must be a UID, because an object
    // member always stands as a reference into $objects.
    if (!node)
        return QVariant();
    if (!node->is(Type::Uid)) {
        failWithReason(QStringLiteral("\"%1\" holds a plain value where an object belongs").arg(key));
        return QVariant();
    }
    return decodeUid(node->toUid());
}

bool KeyedUnarchiver::decodeBoolForKey(const QString& key) {
    const PlistValue* node = valueNode(key);
    if (!node)
        return false;
    // Inline Booleans and integers are read directly, with any nonzero integer counting as true.
    // Anything else is followed as a reference, and a referenced object that is not a number
    // fails. The value's toBool() is still returned, but the decode as a whole is already failed.
    if (node->is(Type::Boolean))
        return node->toBool();
    if (node->is(Type::Integer))
        return node->toInteger() != 0;
    const QVariant value = decodeReference(node, key);
    if (value.isValid() && !isNumberType(value.typeId()))
        failWithReason(QStringLiteral("\"%1\" is no Boolean").arg(key));
    return value.toBool();
}

qint64 KeyedUnarchiver::decodeIntegerForKey(const QString& key) {
    const PlistValue* node = valueNode(key);
    if (!node)
        return 0;
    // Inline integers are taken as they are, and inline reals are truncated through integerOf.
    // Anything else goes through the number-object path, and a failure there reads as 0.
    if (node->is(Type::Integer))
        return node->toInteger();
    if (node->is(Type::Real))
        return integerOf(node->toReal(), key).value_or(0);
    return decodeIntegerNumberForKey(key).value_or(0);
}

std::optional<qint64> KeyedUnarchiver::decodeIntegerNumberForKey(const QString& key) {
    const QVariant value = decodeObjectForKey(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    // A non-number object goes in as NaN, so it fails with the same reason as an out-of-range
    // number. For example, a double 2.5 gives 2.
    return integerOf(isNumberType(value.typeId()) ? value.toDouble() : std::nan(""), key);
}

std::optional<qint64> KeyedUnarchiver::integerOf(double number, const QString& key) {
    const std::optional<qint64> whole = wholeNumber(number);
    if (!whole)
        failWithReason(QStringLiteral("\"%1\" holds no 64-bit integer").arg(key));
    return whole;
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
    // Nil gives an empty QUrl without failing; an object of another kind fails the decode.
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
    // UID 0 is the archive's nil reference. Once the decode has failed, nothing more is decoded.
    if (failed() || uid == 0)
        return QVariant();
    const quint64 count = m_objects.size();
    if (uid >= count) {
        failWithReason(QStringLiteral("reference %1 points outside the archive's %2 objects").arg(uid).arg(count));
        return QVariant();
    }
    // A finished object is handed out again from the cache, so two references to it give the same
    // value; for a CodingPtr, that is the same shared object.
    if (m_progress[uid] == Progress::Done)
        return m_decoded[uid];
    // Reaching an object whose own decode is still running means the graph refers back into
    // itself.
    if (m_progress[uid] == Progress::Decoding) {
        failWithReason(QStringLiteral("object %1 contains itself").arg(uid));
        return QVariant();
    }
    // Each nested object adds a level of recursion through decodeEntry; the cap keeps a deeply
    // nested archive from exhausting the stack.
    if (m_decoding >= deepestNesting) {
        failWithReason(QStringLiteral("objects nested more than %1 deep").arg(deepestNesting));
        return QVariant();
    }
    m_progress[uid] = Progress::Decoding;
    ++m_decoding;
    QVariant value = decodeEntry(m_objects[uid]);
    --m_decoding;
    // The object is marked not in progress before the failure check, and it is cached only after a
    // clean decode.
    m_progress[uid] = Progress::NotYet;
    if (failed())
        return QVariant();
    m_progress[uid] = Progress::Done;
    m_decoded[uid] = value;
    return value;
}

QVariant KeyedUnarchiver::decodeEntry(const PlistValue& entry) {
    // Only entries with a $class reference are objects with a class. Strings, numbers and data
    // stand directly in $objects and convert as plain values.
    if (const PlistValue* classReference = entry.member(u"$class", Type::Uid)) {
        const QString className = classNameOf(*classReference);
        return failed() ? QVariant() : decodeClassed(entry, className);
    }
    const std::optional<QVariant> plain = PropertyList::toVariant(entry);
    if (!plain)
        failWithReason(QStringLiteral("a plain value holds a reference or a date outside the years 1 to 9999"));
    return plain.value_or(QVariant());
}

QString KeyedUnarchiver::classNameOf(const PlistValue& classReference) {
    const quint64 uid = classReference.toUid();
    // Class names are cached by the class entry's UID. The UID must be inside $objects and its
    // entry must hold a $classname string.
    if (const auto known = m_classNames.find(uid); known != m_classNames.end())
        return known->second;
    const PlistValue* name = uid < m_objects.size() ? m_objects[uid].member(u"$classname", Type::String) : nullptr;
    if (!name) {
        failWithReason(QStringLiteral("class reference %1 names no class").arg(uid));
        return QString();
    }
    return m_classNames.emplace(uid, name->toString()).first->second;
}

QVariant KeyedUnarchiver::decodeClassed(const PlistValue& entry, const QString& className) {
    if (className == u"NSArray" || className == u"NSMutableArray")
        return decodeArrayEntry(entry);
    if (className == u"NSDictionary" || className == u"NSMutableDictionary")
        return decodeDictionaryEntry(entry);
    if (className == u"NSURL")
        return decodeURLEntry(entry);
    // NSNull decodes as nil, the same as a UID 0 reference.
    if (className == u"NSNull")
        return QVariant();
    if (className == u"NSMutableString" || className == u"NSString") {
        // A string, data or date entry without its member of the right type falls through to the
        // "damaged" failure below. So does a date that PlistDate cannot convert.
        if (const PlistValue* text = entry.member(u"NS.string", Type::String))
            return text->toString();
    } else if (className == u"NSMutableData" || className == u"NSData") {
        if (const PlistValue* bytes = entry.member(u"NS.data", Type::Data))
            return bytes->toData();
    } else if (className == u"NSDate") {
        const PlistValue* time = entry.member(u"NS.time", Type::Real);
        if (const std::optional<QDateTime> date = time ? PlistDate::toDateTime(time->toReal()) : std::nullopt)
            return *date;
    } else if (const auto factory = m_classes.find(className); factory != m_classes.end()) {
        // m_current is switched to this entry so the factory's decode*ForKey calls read this
        // object's members. It is restored afterwards so an enclosing factory can go on reading
        // its own members.
        const PlistValue* outer = m_current;
        m_current = &entry;
        CodingPtr object = factory->second(*this);
        m_current = outer;
        // A factory that returns null without giving a reason gets a generic one. One that gave
        // its own keeps it, because only the first reason is kept.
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

std::optional<QVariantList> KeyedUnarchiver::decodeUidList(const PlistValue& array) {
    QVariantList values;
    values.reserve(qsizetype(array.items().size()));
    for (const PlistValue& item : array.items()) {
        // Every element must be a reference, and the first fault stops the list. A UID 0 element
        // stays in the list as an invalid QVariant.
        if (!item.is(Type::Uid)) {
            failWithReason(QStringLiteral("a collection holds a plain value in place of a reference"));
            return std::nullopt;
        }
        values.append(decodeUid(item.toUid()));
        if (failed())
            return std::nullopt;
    }
    return values;
}

QVariant KeyedUnarchiver::decodeArrayEntry(const PlistValue& entry) {
    const PlistValue* elements = entry.member(u"NS.objects", Type::Array);
    if (!elements) {
        failWithReason(QStringLiteral("an array without its objects"));
        return QVariant();
    }
    const std::optional<QVariantList> values = decodeUidList(*elements);
    return values ? QVariant(*values) : QVariant();
}

QVariant KeyedUnarchiver::decodeDictionaryEntry(const PlistValue& entry) {
    const PlistValue* keyNodes = entry.member(u"NS.keys", Type::Array);
    const PlistValue* valueNodes = entry.member(u"NS.objects", Type::Array);
    // Keys and values are paired by index, so the two arrays must be the same length.
    if (!keyNodes || !valueNodes || keyNodes->items().size() != valueNodes->items().size()) {
        failWithReason(QStringLiteral("a damaged dictionary"));
        return QVariant();
    }
    const std::optional<QVariantList> keys = decodeUidList(*keyNodes);
    // The values are decoded only after the keys succeed, because after a failure every decodeUid
    // returns nothing.
    const std::optional<QVariantList> values = keys ? decodeUidList(*valueNodes) : std::nullopt;
    if (!values)
        return QVariant();
    QVariantMap map;
    for (qsizetype i = 0; i < keys->size(); ++i) {
        // Each key must decode to text. A repeated key replaces the earlier one, since
        // QMap::insert overwrites.
        if (keys->at(i).typeId() != QMetaType::QString) {
            failWithReason(QStringLiteral("a dictionary key is no text"));
            return QVariant();
        }
        map.insert(keys->at(i).toString(), values->at(i));
    }
    return map;
}

QVariant KeyedUnarchiver::decodeURLEntry(const PlistValue& entry) {
    const QVariant base = decodeReference(entry.member(u"NS.base"), QStringLiteral("NS.base"));
    const QVariant relative = decodeReference(entry.member(u"NS.relative"), QStringLiteral("NS.relative"));
    if (failed())
        return QVariant();
    // NS.relative must be text, and a missing one fails here. NS.base is optional and, when
    // present, must be a URL.
    if (relative.typeId() != QMetaType::QString || (base.isValid() && base.typeId() != QMetaType::QUrl)) {
        failWithReason(QStringLiteral("a damaged URL"));
        return QVariant();
    }
    const QUrl url(relative.toString());
    return base.isValid() ? base.toUrl().resolved(url) : url;
}
