#pragma once

#include "platform/Coding.h"
#include "platform/PlistValue.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Reads a keyed archive (binary or XML property list). Foundation values come back as the
// QVariant types KeyedArchiver takes; our own classes through the factories named in
// DecodableClasses. Any fault anywhere (damage, a reference outside the archive, a cycle, an
// unknown class, a value of the wrong kind) fails the whole decode with a reason: callers
// never see part of a graph.
class KeyedUnarchiver {
public:
    using Factory = std::function<CodingPtr(KeyedUnarchiver&)>;
    using DecodableClasses = std::map<QString, Factory>;

    template <class T> static Factory factoryOf() {
        return [](KeyedUnarchiver& coder) -> CodingPtr { return T::initWithCoder(coder); };
    }

    // The root object (an invalid QVariant for a nil root), or nullopt with `reason` set.
    static std::optional<QVariant> unarchiveObjectWithData(const QByteArray& data, const DecodableClasses& classes,
                                                           QString* reason = nullptr);

    // Reading the object that is being decoded. A missing key reads as nil, false or 0.
    QVariant decodeObjectForKey(const QString& key);
    bool decodeBoolForKey(const QString& key);                           // inline Boolean or Boolean number object
    qint64 decodeIntegerForKey(const QString& key);                      // fails for numbers beyond 64 bits
    std::optional<qint64> decodeIntegerNumberForKey(const QString& key); // an integer number object; nullopt when nil
    QString decodeStringForKey(const QString& key);                      // null when nil
    std::optional<double> decodeNumberForKey(const QString& key);        // nullopt when nil
    QUrl decodeURLForKey(const QString& key);                            // empty when nil
    std::optional<QVariantList> decodeArrayForKey(const QString& key);

    template <class T> std::shared_ptr<T> decodeObjectOfClassForKey(const QString& key) {
        return objectOfClass<T>(decodeObjectForKey(key), key);
    }
    template <class T> std::optional<QList<std::shared_ptr<T>>> decodeArrayOfClassForKey(const QString& key) {
        const std::optional<QVariantList> array = decodeArrayForKey(key);
        if (!array)
            return std::nullopt;
        QList<std::shared_ptr<T>> objects;
        for (const QVariant& element : *array) {
            std::shared_ptr<T> object = objectOfClass<T>(element, key);
            if (!object) {
                failWithReason(QStringLiteral("an element of \"%1\" is not of the expected class").arg(key));
                return std::nullopt;
            }
            objects.append(object);
        }
        return objects;
    }

    void failWithReason(const QString& reason);
    bool failed() const { return !m_failure.isNull(); }

private:
    KeyedUnarchiver(const PlistValue::Array& objects, const DecodableClasses& classes)
        : m_objects(objects), m_classes(classes), m_decoded(objects.size()), m_progress(objects.size()) {}
    template <class T> std::shared_ptr<T> objectOfClass(const QVariant& value, const QString& key) {
        if (!value.isValid())
            return nullptr;
        auto object = std::dynamic_pointer_cast<T>(value.value<CodingPtr>());
        if (!object)
            failWithReason(QStringLiteral("\"%1\" holds an object of another kind").arg(key));
        return object;
    }
    const PlistValue* valueNode(const QString& key) const;
    QVariant decodeReference(const PlistValue* node, const QString& key);
    std::optional<qint64> integerOf(double number, const QString& key); // fails for what no qint64 holds
    QVariant decodeUid(quint64 uid);
    QVariant decodeEntry(const PlistValue& entry);
    QVariant decodeClassed(const PlistValue& entry, const QString& className);
    QVariant decodeArrayEntry(const PlistValue& entry);
    QVariant decodeDictionaryEntry(const PlistValue& entry);
    QVariant decodeURLEntry(const PlistValue& entry);
    std::optional<QVariantList> decodeUidList(const PlistValue& array);
    QString classNameOf(const PlistValue& classReference);

    const PlistValue::Array& m_objects;
    const DecodableClasses& m_classes;
    const PlistValue* m_current = nullptr;
    // By UID: an archive holds a hundred thousand objects, so no node per entry.
    enum class Progress : quint8 { NotYet, Decoding, Done };
    std::vector<QVariant> m_decoded;
    std::vector<Progress> m_progress;
    size_t m_decoding = 0; // objects whose decode has begun and not ended: the nesting depth
    // Each class object is searched for its name once, however many objects refer to it.
    std::map<quint64, QString> m_classNames;
    QString m_failure;
};
