#pragma once

#include "platform/BinaryPlistWriter.h"
#include "platform/Coding.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

// Writes an object graph in the keyed-archive form (binary property list) that the platform's
// keyed unarchiver reads. Values handed to encodeObject: an invalid QVariant or a null text (nil),
// QString, bool (a Boolean number object), integers, double, QByteArray, QUrl (an invalid one as nil), QDateTime,
// QVariantList (mutable array), QVariantMap (mutable dictionary) and CodingPtr. One instance
// is written once however often it is referred to.
class KeyedArchiver {
public:
    static QByteArray archivedDataWithRootObject(const QVariant& root);

    void encodeObject(const QVariant& object, const QString& key);
    void encodeBool(bool value, const QString& key); // inline, not an object
    void encodeInteger(qint64 value, const QString& key);
    void encodeDouble(double value, const QString& key);

    // Helpers that wrap our own values for encodeObject.
    template <class T> static QVariant objectValue(const std::shared_ptr<T>& object) {
        return object ? QVariant::fromValue(CodingPtr(object)) : QVariant();
    }
    template <class T> static QVariant arrayValue(const QList<std::shared_ptr<T>>& objects) {
        QVariantList array;
        for (const auto& object : objects)
            array.append(objectValue(object));
        return array;
    }
    static QVariant numberValue(const std::optional<double>& number); // integral values as integers

    // The key as it stands in the archive: one of ours that starts with "$" gets a second "$".
    static QString archiveKey(const QString& key);

private:
    using Ref = BinaryPlistWriter::Ref;

    KeyedArchiver() = default;
    quint64 encodeValue(const QVariant& value);
    quint64 reserve();
    quint64 append(Ref ref);
    // Members set from here on belong to a new object; gives the enclosing object's start.
    size_t beginObject();
    // The object at `index` becomes a dictionary of its members and its class; the enclosing
    // object's members are set again from here on.
    void endObject(quint64 index, const QStringList& classes, size_t outer);
    quint64 encodeCodingObject(const CodingPtr& object);
    quint64 encodeArray(const QVariantList& array);
    quint64 encodeDictionary(const QVariantMap& map);
    quint64 encodeURL(const QUrl& url);
    quint64 encodeDate(const QDateTime& date);
    quint64 classReference(const QStringList& classes);
    Ref uidList(const std::vector<quint64>& uids);
    void setMember(const QString& key, Ref value);

    // The archive goes straight into the binary form: no tree of values in between.
    BinaryPlistWriter m_writer;
    std::vector<Ref> m_objects; // each archived object's value in the writer, by UID
    // Members of the objects being encoded, innermost last; each object's start at m_firstMember.
    std::vector<Ref> m_memberKeys;
    std::vector<Ref> m_memberValues;
    size_t m_firstMember = 0;
    std::map<const Coding*, quint64> m_written;
    std::vector<CodingPtr> m_keptAlive; // so no address is reused while the archive is written
    QHash<QString, quint64> m_classReferences;
};
