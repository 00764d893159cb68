/*
 * Writes a QVariant tree, including objects that encode themselves through CodingPtr, as a keyed
 * archive in binary property-list form. Every value lives in the "$objects" array and is referred
 * to by its index wrapped as a UID; index 0 holds "$null" and stands for nil. A container reserves
 * its slot before encoding its contents, so a parent's index comes before its children's. The
 * members of open objects sit on shared key and value stacks, with m_firstMember marking where the
 * innermost object starts, so nested objects can be encoded between a parent's members.
 */
#include "platform/KeyedArchiver.h"

#include "platform/PlistDate.h"

#include <QDateTime>
#include <QUrl>
#include <cmath>

namespace {

const QStringList mutableArrayClasses{"NSMutableArray", "NSArray", "NSObject"};
const QStringList mutableDictionaryClasses{"NSMutableDictionary", "NSDictionary", "NSObject"};
const QStringList urlClasses{"NSURL", "NSObject"};
const QStringList dateClasses{"NSDate", "NSObject"};

} // namespace

// "$null" must be appended first so that it takes index 0, the UID that every nil value uses.
QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root) {
    KeyedArchiver archiver;
    BinaryPlistWriter& writer = archiver.m_writer;
    archiver.append(writer.text(QStringLiteral("$null")));
    const quint64 rootUid = archiver.encodeValue(root);

    const Ref rootKey = writer.text(QStringLiteral("root"));
    const Ref rootValue = writer.uid(rootUid);
    const Ref keys[] = {writer.text(QStringLiteral("$archiver")), writer.text(QStringLiteral("$version")),
                        writer.text(QStringLiteral("$top")), writer.text(QStringLiteral("$objects"))};
    // The "$top" dictionary maps "root" to the UID of the root value's index.
    const Ref values[] = {writer.text(QStringLiteral("NSKeyedArchiver")), writer.integer(100000),
                          writer.dictionary(&rootKey, &rootValue, 1),
                          writer.array(archiver.m_objects.data(), archiver.m_objects.size())};
    return writer.finish(writer.dictionary(keys, values, 4));
}

QString KeyedArchiver::archiveKey(const QString& key) {
    // A caller's key that starts with "$" gets one more "$", so it cannot clash with the archive's
    // own keys: "$class" becomes "$$class".
    return key.startsWith(u'$') ? u'$' + key : key;
}

// An empty optional gives an invalid QVariant. A whole number below 9e15 in magnitude comes back
// as qint64, so 3.0 gives 3, while 2.5 and 1e16 stay double.
QVariant KeyedArchiver::numberValue(const std::optional<double>& number) {
    if (!number)
        return QVariant();
    const double value = *number;
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

void KeyedArchiver::encodeObject(const QVariant& object, const QString& key) {
    const quint64 uid = encodeValue(object);
    setMember(archiveKey(key), m_writer.uid(uid));
}

void KeyedArchiver::encodeBool(bool value, const QString& key) {
    setMember(archiveKey(key), m_writer.boolean(value));
}

void KeyedArchiver::encodeInteger(qint64 value, const QString& key) {
    setMember(archiveKey(key), m_writer.integer(value));
}

void KeyedArchiver::encodeDouble(double value, const QString& key) {
    setMember(archiveKey(key), m_writer.real(value));
}

// A key set twice keeps its later value.
void KeyedArchiver::setMember(const QString& key, Ref value) {
    // Only members from m_firstMember on belong to the object being built, so an earlier key is
    // searched for in that range alone.
    const Ref keyRef = m_writer.text(key);
    for (size_t i = m_firstMember; i < m_memberKeys.size(); ++i) {
        if (m_memberKeys[i] == keyRef) {
            m_memberValues[i] = value;
            return;
        }
    }
    m_memberKeys.push_back(keyRef);
    m_memberValues.push_back(value);
}

// Holds the slot with a placeholder 0, so the object has its index before its contents are
// encoded; endObject later stores the real dictionary there.
quint64 KeyedArchiver::reserve() {
    m_objects.push_back(0);
    return m_objects.size() - 1;
}

quint64 KeyedArchiver::append(Ref ref) {
    m_objects.push_back(ref);
    return m_objects.size() - 1;
}

// Returns the start of the outer object and makes the current top of the stacks the start of the
// new one; the caller hands the returned value back to endObject.
size_t KeyedArchiver::beginObject() {
    const size_t outer = m_firstMember;
    m_firstMember = m_memberKeys.size();
    return outer;
}

// Adds "$class", writes the members from m_firstMember on as one dictionary into the reserved
// slot, then pops them and restores the outer object's start.
void KeyedArchiver::endObject(quint64 index, const QStringList& classes, size_t outer) {
    const quint64 classUid = classReference(classes);
    setMember(QStringLiteral("$class"), m_writer.uid(classUid));
    const size_t first = m_firstMember;
    m_objects[index] =
        m_writer.dictionary(m_memberKeys.data() + first, m_memberValues.data() + first, m_memberKeys.size() - first);
    m_memberKeys.resize(first);
    m_memberValues.resize(first);
    m_firstMember = outer;
}

quint64 KeyedArchiver::encodeValue(const QVariant& value) {
    // A null CodingPtr is archived as nil, UID 0.
    if (value.metaType() == QMetaType::fromType<CodingPtr>()) {
        const CodingPtr object = value.value<CodingPtr>();
        return object ? encodeCodingObject(object) : 0;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        // A null string is archived as nil; an empty but non-null string is archived as text.
        return value.toString().isNull() ? 0 : append(m_writer.text(value.toString()));
    case QMetaType::Bool:
        return append(m_writer.boolean(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return append(m_writer.integer(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return append(m_writer.real(value.toDouble()));
    case QMetaType::QByteArray:
        return append(m_writer.data(value.toByteArray()));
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
        // Types not listed here are archived as nil.
        return 0;
    }
}

quint64 KeyedArchiver::encodeCodingObject(const CodingPtr& object) {
    // Each coding object is written only once. A second reference, or a cycle back to an object
    // still being encoded, gets the index reserved the first time.
    const auto known = m_written.find(object.get());
    if (known != m_written.end())
        return known->second;
    const quint64 index = reserve();
    m_written.emplace(object.get(), index);
    m_keptAlive.push_back(object);

    const size_t outer = beginObject();
    object->encodeWithCoder(*this);
    // The class chain is the object's own archive class name, then NSObject.
    endObject(index, {object->archiveClassName(), "NSObject"}, outer);
    return index;
}

KeyedArchiver::Ref KeyedArchiver::uidList(const std::vector<quint64>& uids) {
    std::vector<Ref> refs;
    refs.reserve(uids.size());
    for (quint64 uid : uids)
        refs.push_back(m_writer.uid(uid));
    return m_writer.array(refs.data(), refs.size());
}

// The elements are encoded before beginObject, so any objects they contain are finished and popped
// before this array's own member goes on the stacks.
quint64 KeyedArchiver::encodeArray(const QVariantList& array) {
    const quint64 index = reserve();
    std::vector<quint64> elements;
    elements.reserve(size_t(array.size()));
    for (const QVariant& element : array)
        elements.push_back(encodeValue(element));
    const size_t outer = beginObject();
    setMember(QStringLiteral("NS.objects"), uidList(elements));
    endObject(index, mutableArrayClasses, outer);
    return index;
}

quint64 KeyedArchiver::encodeDictionary(const QVariantMap& map) {
    const quint64 index = reserve();
    std::vector<quint64> keys, values;
    // All keys are encoded before any value, and both loops follow the map's order, so NS.keys[i]
    // pairs with NS.objects[i].
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.push_back(encodeValue(it.key()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.push_back(encodeValue(it.value()));
    const size_t outer = beginObject();
    setMember(QStringLiteral("NS.keys"), uidList(keys));
    setMember(QStringLiteral("NS.objects"), uidList(values));
    endObject(index, mutableDictionaryClasses, outer);
    return index;
}

quint64 KeyedArchiver::encodeURL(const QUrl& url) {
    const quint64 index = reserve();
    const quint64 relative = encodeValue(url.toString());
    const size_t outer = beginObject();
    // NS.base is nil; the whole URL is kept in NS.relative as its string form.
    setMember(QStringLiteral("NS.base"), m_writer.uid(0));
    setMember(QStringLiteral("NS.relative"), m_writer.uid(relative));
    endObject(index, urlClasses, outer);
    return index;
}

quint64 KeyedArchiver::encodeDate(const QDateTime& date) {
    const quint64 index = reserve();
    const size_t outer = beginObject();
    setMember(QStringLiteral("NS.time"), m_writer.real(PlistDate::fromDateTime(date)));
    endObject(index, dateClasses, outer);
    return index;
}

quint64 KeyedArchiver::classReference(const QStringList& classes) {
    // Class records are cached by their first name only, so two chains that start with the same
    // class share the record written first.
    const auto known = m_classReferences.constFind(classes.front());
    if (known != m_classReferences.cend())
        return *known;
    std::vector<Ref> names;
    for (const QString& name : classes)
        names.push_back(m_writer.text(name));
    const Ref keys[] = {m_writer.text(QStringLiteral("$classname")), m_writer.text(QStringLiteral("$classes"))};
    const Ref values[] = {m_writer.text(classes.front()), m_writer.array(names.data(), names.size())};
    // A class record is appended straight to "$objects" and never goes on the member stacks, so it
    // can be added while an object is still open.
    const quint64 index = append(m_writer.dictionary(keys, values, 2));
    m_classReferences.insert(classes.front(), index);
    return index;
}
