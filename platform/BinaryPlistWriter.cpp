/*
 * Collects plist objects in the order they are added, each known by its index, and serialises them
 * in finish as the magic, every object in that order, an offset table and the trailer. Scalars
 * keep their payload in Object::value, while data and texts keep an index into m_data or m_texts,
 * and containers keep a slice of m_refs. Texts are looked up in m_textRefs, so equal strings share
 * one object. Children must be added before the container that lists them, since containers take
 * refs that have already been returned.
 */
#include "platform/BinaryPlistWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char magic[] = "bplist00";
constexpr qsizetype magicLength = 8;

// The smallest of 1, 2, 4 or 8 bytes that holds the value: 300 needs 2 and 70000 needs 4.
int bytesFor(quint64 value) {
    if (value < 0x100)
        return 1;
    if (value < 0x10000)
        return 2;
    if (value < 0x100000000ULL)
        return 4;
    return 8;
}

// The low nibble of an integer marker: log2 of the width.
char widthExponent(int width) {
    return char(width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3);
}

void appendBigEndian(QByteArray& out, quint64 value, int width) {
    char bytes[8] = {};
    // Fills from the last byte backwards, so 0x012c at width 2 becomes 01 2c.
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xff);
    out.append(bytes, width);
}

quint64 doubleBits(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void appendMarker(QByteArray& out, int kind, quint64 count) {
    // Counts below 15 fit in the marker's low nibble; a 300-character ASCII text becomes 0x5f,
    // 0x11, 0x01 0x2c.
    if (count < 15) {
        out.append(char(kind | int(count)));
        return;
    }
    out.append(char(kind | 0x0f));
    const int width = bytesFor(count);
    out.append(char(0x10 | widthExponent(width)));
    appendBigEndian(out, count, width);
}

void appendText(QByteArray& out, const QString& text) {
    // A text whose characters are all below 0x80 is stored with one byte per character; any other
    // text is stored as two bytes per UTF-16 unit, so its count is in units.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        appendMarker(out, 0x50, quint64(text.size()));
        out.append(text.toLatin1());
        return;
    }
    appendMarker(out, 0x60, quint64(text.size()));
    for (QChar c : text)
        appendBigEndian(out, c.unicode(), 2);
}

} // namespace

BinaryPlistWriter::Ref BinaryPlistWriter::add(Kind kind, quint64 value, size_t firstRef, size_t refCount) {
    m_objects.push_back(Object{kind, value, firstRef, refCount});
    return m_objects.size() - 1;
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value) {
    return add(Kind::Boolean, value ? 1 : 0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(qint64 value) {
    return add(Kind::Integer, quint64(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value) {
    return add(Kind::Real, doubleBits(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::date(double secondsSince2001) {
    return add(Kind::Date, doubleBits(secondsSince2001));
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const QByteArray& value) {
    m_data.push_back(value);
    return add(Kind::Data, m_data.size() - 1);
}

// A text seen before returns its existing ref, so every copy refers to one object.
BinaryPlistWriter::Ref BinaryPlistWriter::text(const QString& value) {
    const auto known = m_textRefs.constFind(value);
    if (known != m_textRefs.cend())
        return *known;
    m_texts.push_back(value);
    const Ref ref = add(Kind::Text, m_texts.size() - 1);
    m_textRefs.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::uid(quint64 value) {
    return add(Kind::Uid, value);
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(const Ref* elements, size_t count) {
    const size_t first = m_refs.size();
    m_refs.insert(m_refs.end(), elements, elements + count);
    return add(Kind::Array, 0, first, count);
}

BinaryPlistWriter::Ref BinaryPlistWriter::dictionary(const Ref* keys, const Ref* values, size_t count) {
    const size_t first = m_refs.size();
    m_refs.insert(m_refs.end(), keys, keys + count);
    // All keys come before all values, the layout the reader expects.
    m_refs.insert(m_refs.end(), values, values + count);
    return add(Kind::Dictionary, 0, first, count);
}

QByteArray BinaryPlistWriter::finish(Ref top) {
    // The reference width comes from the object count: 300 objects get 2-byte references.
    const int refSize = bytesFor(m_objects.size());
    QByteArray out(magic, magicLength);
    // The size reserved is only an estimate; the array still grows if the output needs more room.
    out.reserve(qsizetype(m_objects.size() * 12 + m_refs.size() * size_t(refSize)));
    std::vector<quint64> offsets;
    offsets.reserve(m_objects.size());
    for (const Object& object : m_objects) {
        offsets.push_back(quint64(out.size()));
        encode(out, object, refSize);
    }
    const quint64 tableOffset = quint64(out.size());
    // The offset width is chosen after all objects are written, from the table's own position,
    // which exceeds every offset.
    const int offsetSize = bytesFor(tableOffset);
    for (quint64 offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(refSize));
    appendBigEndian(out, m_objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

void BinaryPlistWriter::encode(QByteArray& out, const Object& object, int refSize) const {
    switch (object.kind) {
    case Kind::Boolean:
        out.append(char(object.value ? 0x09 : 0x08));
        return;
    case Kind::Integer: {
        const qint64 number = qint64(object.value);
        // Negative integers always take 8 bytes so that reading them as signed 64-bit restores
        // them: -1 becomes 0x13 followed by eight 0xff bytes.
        const int width = number < 0 ? 8 : bytesFor(object.value);
        out.append(char(0x10 | widthExponent(width)));
        appendBigEndian(out, object.value, width);
        return;
    }
    case Kind::Real:
        out.append(char(0x23));
        appendBigEndian(out, object.value, 8);
        return;
    case Kind::Date:
        out.append(char(0x33));
        appendBigEndian(out, object.value, 8);
        return;
    case Kind::Data: {
        const QByteArray& bytes = m_data[object.value];
        appendMarker(out, 0x40, quint64(bytes.size()));
        out.append(bytes);
        return;
    }
    case Kind::Text:
        appendText(out, m_texts[object.value]);
        return;
    case Kind::Uid: {
        const int width = bytesFor(object.value);
        // The UID marker carries the width minus one in its low nibble.
        out.append(char(0x80 | (width - 1)));
        appendBigEndian(out, object.value, width);
        return;
    }
    case Kind::Array:
    case Kind::Dictionary: {
        const bool dictionary = object.kind == Kind::Dictionary;
        appendMarker(out, dictionary ? 0xd0 : 0xa0, object.refCount);
        // A dictionary stores 2 * refCount refs, keys first, from the slice that dictionary()
        // appended.
        const size_t refs = dictionary ? 2 * object.refCount : object.refCount;
        for (size_t i = 0; i < refs; ++i)
            appendBigEndian(out, m_refs[object.firstRef + i], refSize);
        return;
    }
    }
}
