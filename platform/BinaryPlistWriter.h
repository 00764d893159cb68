#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <vector>

// Builds a binary property list ("bplist00") object by object, children before the containers
// that refer to them, so that a caller with its own structure (the keyed archiver) needs no
// intermediate value tree. Texts are written once each and shared; every other value is an
// object of its own.
class BinaryPlistWriter {
public:
    using Ref = quint64;

    Ref boolean(bool value);
    Ref integer(qint64 value);
    Ref real(double value);
    Ref date(double secondsSince2001);
    Ref data(const QByteArray& value);
    Ref text(const QString& value);
    Ref uid(quint64 value);
    Ref array(const Ref* elements, size_t count);
    // `keys` and `values` hold `count` references each.
    Ref dictionary(const Ref* keys, const Ref* values, size_t count);

    // The whole file with `top` as its root; the writer is spent afterwards.
    QByteArray finish(Ref top);

private:
    enum class Kind : quint8 { Boolean, Integer, Real, Date, Data, Text, Uid, Array, Dictionary };
    struct Object {
        Kind kind;
        quint64 value;   // the number's bits, the UID, or the index in m_texts / m_data
        size_t firstRef; // containers: their references in m_refs
        size_t refCount;
    };

    Ref add(Kind kind, quint64 value, size_t firstRef = 0, size_t refCount = 0);
    void encode(QByteArray& out, const Object& object, int refSize) const;

    // Archives hold a hundred thousand objects: growing in blocks moves none of them.
    std::deque<Object> m_objects;
    std::deque<Ref> m_refs;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_data;
    QHash<QString, Ref> m_textRefs;
};
