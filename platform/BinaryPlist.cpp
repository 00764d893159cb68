#include "platform/BinaryPlist.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace BinaryPlist {

namespace {

using Type = PlistValue::Type;

constexpr char magic[] = "bplist00";
constexpr quint64 magicLength = 8;
constexpr quint64 trailerLength = 32;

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
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

quint64 doubleBits(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ---- writing ---------------------------------------------------------------------------------

class Writer {
public:
    QByteArray run(const PlistValue& root) {
        flatten(root);
        m_refSize = bytesFor(m_objects.size());
        QByteArray out(magic, magicLength);
        out.reserve(qsizetype(m_objects.size() * 12 + m_refs.size() * size_t(m_refSize)));
        std::vector<quint64> offsets;
        offsets.reserve(m_objects.size());
        for (const Object& object : m_objects) {
            offsets.push_back(quint64(out.size()));
            encode(out, object);
        }
        const quint64 tableOffset = quint64(out.size());
        const int offsetSize = bytesFor(tableOffset);
        for (quint64 offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        out.append(QByteArray(6, '\0'));
        out.append(char(offsetSize));
        out.append(char(m_refSize));
        appendBigEndian(out, m_objects.size(), 8);
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, tableOffset, 8);
        return out;
    }

private:
    struct Object {
        const PlistValue* value = nullptr; // null for a shared text
        const QString* text = nullptr;
        size_t firstRef = 0; // arrays: elements; dictionaries: keys, then values
        size_t refCount = 0;
    };

    quint64 flattenText(const QString& text) {
        // Keys are mostly shared copies of a few texts: their storage identifies them quickly.
        const auto seen = m_textStorage.constFind({text.constData(), text.size()});
        if (seen != m_textStorage.cend())
            return *seen;
        auto known = m_texts.constFind(text);
        if (known == m_texts.cend()) {
            m_objects.push_back(Object{nullptr, &text});
            known = m_texts.insert(text, m_objects.size() - 1);
        }
        m_textStorage.insert({text.constData(), text.size()}, *known);
        return *known;
    }

    quint64 flatten(const PlistValue& value) {
        if (value.is(Type::String))
            return flattenText(value.toString());
        const quint64 index = m_objects.size();
        m_objects.push_back(Object{&value});
        // Children push and pop their own references above ours, so one stack serves them all.
        const size_t mark = m_pending.size();
        if (value.is(Type::Array)) {
            for (const PlistValue& item : value.items())
                m_pending.push_back(flatten(item));
        } else if (value.is(Type::Dictionary)) {
            for (const auto& entry : value.entries())
                m_pending.push_back(flattenText(entry.first));
            for (const auto& entry : value.entries())
                m_pending.push_back(flatten(entry.second));
        }
        m_objects[index].firstRef = m_refs.size();
        m_objects[index].refCount = m_pending.size() - mark;
        m_refs.insert(m_refs.end(), m_pending.begin() + qsizetype(mark), m_pending.end());
        m_pending.resize(mark);
        return index;
    }

    static void appendMarker(QByteArray& out, int kind, quint64 count) {
        if (count < 15) {
            out.append(char(kind | int(count)));
            return;
        }
        out.append(char(kind | 0x0f));
        const int width = bytesFor(count);
        out.append(char(0x10 | widthExponent(width)));
        appendBigEndian(out, count, width);
    }

    static void appendText(QByteArray& out, const QString& text) {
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

    void encode(QByteArray& out, const Object& object) const {
        if (!object.value) {
            appendText(out, *object.text);
            return;
        }
        const PlistValue& value = *object.value;
        switch (value.type()) {
        case Type::Boolean:
            out.append(char(value.toBool() ? 0x09 : 0x08));
            break;
        case Type::Integer: {
            const qint64 number = value.toInteger();
            const int width = number < 0 ? 8 : bytesFor(quint64(number));
            out.append(char(0x10 | widthExponent(width)));
            appendBigEndian(out, quint64(number), width);
            break;
        }
        case Type::Real:
            out.append(char(0x23));
            appendBigEndian(out, doubleBits(value.toReal()), 8);
            break;
        case Type::Date:
            out.append(char(0x33));
            appendBigEndian(out, doubleBits(value.toDate()), 8);
            break;
        case Type::Data:
            appendMarker(out, 0x40, quint64(value.toData().size()));
            out.append(value.toData());
            break;
        case Type::Uid: {
            const int width = bytesFor(value.toUid());
            out.append(char(0x80 | (width - 1)));
            appendBigEndian(out, value.toUid(), width);
            break;
        }
        case Type::Array:
            appendMarker(out, 0xa0, object.refCount);
            appendRefs(out, object);
            break;
        case Type::Dictionary:
            appendMarker(out, 0xd0, object.refCount / 2);
            appendRefs(out, object);
            break;
        case Type::String:
            break;
        }
    }

    void appendRefs(QByteArray& out, const Object& object) const {
        for (size_t i = 0; i < object.refCount; ++i)
            appendBigEndian(out, m_refs[object.firstRef + i], m_refSize);
    }

    std::vector<Object> m_objects;
    std::vector<quint64> m_refs;
    std::vector<quint64> m_pending;
    QHash<QString, quint64> m_texts;
    QHash<std::pair<const QChar*, qsizetype>, quint64> m_textStorage;
    int m_refSize = 1;
};

// ---- reading ---------------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(quint64(bytes.size())) {}

    std::optional<PlistValue> run() {
        if (m_size < magicLength + trailerLength || std::memcmp(m_data, magic, magicLength) != 0)
            return std::nullopt;
        const uchar* trailer = m_data + m_size - trailerLength;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        quint64 count = 0, top = 0, tableOffset = 0;
        bigEndian(m_size - 24, 8, count);
        bigEndian(m_size - 16, 8, top);
        bigEndian(m_size - 8, 8, tableOffset);
        const bool validSizes = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8;
        if (!validSizes || count == 0 || top >= count || tableOffset < magicLength ||
            count > (m_size - trailerLength) / m_offsetSize ||
            tableOffset > m_size - trailerLength - count * m_offsetSize)
            return std::nullopt;
        m_count = count;
        m_tableOffset = tableOffset;
        m_budget = 2 * m_size + 1024;
        m_open.assign(count, false);
        m_texts.resize(count);
        PlistValue root;
        if (!object(top, 0, root))
            return std::nullopt;
        return root;
    }

private:
    bool bigEndian(quint64 at, quint64 width, quint64& value) const {
        if (width == 0 || width > 8 || at > m_size || width > m_size - at)
            return false;
        value = 0;
        for (quint64 i = 0; i < width; ++i)
            value = (value << 8) | m_data[at + i];
        return true;
    }

    // True when `length` bytes from `at` lie inside the object area.
    bool within(quint64 at, quint64 length) const { return at <= m_tableOffset && length <= m_tableOffset - at; }

    bool offsetOf(quint64 index, quint64& offset) const {
        return bigEndian(m_tableOffset + index * m_offsetSize, m_offsetSize, offset) && offset >= magicLength &&
               offset < m_tableOffset;
    }

    // The element count after a marker; `at` moves past it.
    bool count(uchar marker, quint64& at, quint64& value) const {
        value = marker & 0x0f;
        if (value != 0x0f)
            return true;
        if (at >= m_tableOffset || (m_data[at] & 0xf0) != 0x10)
            return false;
        const quint64 width = quint64(1) << (m_data[at] & 0x0f);
        if (width > 8 || !within(at + 1, width) || !bigEndian(at + 1, width, value))
            return false;
        at += 1 + width;
        return true;
    }

    static double realFrom(quint64 bits, quint64 width) {
        if (width == 4) {
            float value = 0;
            const quint32 narrow = quint32(bits);
            std::memcpy(&value, &narrow, sizeof value);
            return value;
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    bool text(uchar marker, quint64 at, QString& result) const {
        quint64 length = 0;
        if (!count(marker, at, length))
            return false;
        if ((marker & 0xf0) == 0x50) {
            if (!within(at, length))
                return false;
            result = QString::fromLatin1(reinterpret_cast<const char*>(m_data + at), qsizetype(length));
            return true;
        }
        if (length > m_tableOffset / 2 || !within(at, length * 2))
            return false;
        result = QString(qsizetype(length), Qt::Uninitialized);
        for (quint64 i = 0; i < length; ++i)
            result[qsizetype(i)] = QChar(char16_t((m_data[at + 2 * i] << 8) | m_data[at + 2 * i + 1]));
        return true;
    }

    bool object(quint64 index, int depth, PlistValue& result) {
        quint64 at = 0;
        if (index >= m_count || m_open[index] || depth > PlistValue::deepestNesting || m_budget == 0 ||
            !offsetOf(index, at))
            return false;
        --m_budget;
        if (!m_texts[index].isNull()) {
            result = m_texts[index];
            return true;
        }
        const uchar marker = m_data[at++];
        quint64 value = 0;
        switch (marker & 0xf0) {
        case 0x00:
            if (marker != 0x08 && marker != 0x09)
                return false;
            result = PlistValue(marker == 0x09);
            return true;
        case 0x10: {
            const quint64 width = quint64(1) << (marker & 0x0f);
            // 16-byte integers carry values beyond 64 bits; their low half is kept.
            if (width > 16 || !within(at, width) ||
                !bigEndian(at + width - std::min<quint64>(width, 8), std::min<quint64>(width, 8), value))
                return false;
            result = PlistValue(qint64(value));
            return true;
        }
        case 0x20: {
            const quint64 width = quint64(1) << (marker & 0x0f);
            if ((width != 4 && width != 8) || !within(at, width) || !bigEndian(at, width, value))
                return false;
            result = PlistValue(realFrom(value, width));
            return true;
        }
        case 0x30:
            if (marker != 0x33 || !within(at, 8) || !bigEndian(at, 8, value))
                return false;
            result = PlistValue(PlistValue::Date{realFrom(value, 8)});
            return true;
        case 0x40:
            if (!count(marker, at, value) || !within(at, value))
                return false;
            result = PlistValue(QByteArray(reinterpret_cast<const char*>(m_data + at), qsizetype(value)));
            return true;
        case 0x50:
        case 0x60: {
            QString decoded;
            if (!text(marker, at, decoded))
                return false;
            m_texts[index] = decoded.isNull() ? QStringLiteral("") : decoded;
            result = m_texts[index];
            return true;
        }
        case 0x80: {
            const quint64 width = (marker & 0x0f) + 1u;
            if (width > 8 || !within(at, width) || !bigEndian(at, width, value))
                return false;
            result = PlistValue(PlistValue::Uid{value});
            return true;
        }
        case 0xa0:
        case 0xd0:
            return container((marker & 0xf0) == 0xd0, marker, at, index, depth, result);
        default:
            return false;
        }
    }

    bool container(bool dictionary, uchar marker, quint64 at, quint64 index, int depth, PlistValue& result) {
        quint64 entries = 0;
        if (!count(marker, at, entries) || entries > m_tableOffset / m_refSize ||
            !within(at, entries * m_refSize * (dictionary ? 2 : 1)))
            return false;
        m_open[index] = true;
        bool complete = true;
        if (dictionary) {
            PlistValue::Dictionary members;
            members.reserve(entries);
            for (quint64 i = 0; i < entries && complete; ++i) {
                quint64 keyRef = 0, valueRef = 0;
                bigEndian(at + i * m_refSize, m_refSize, keyRef);
                bigEndian(at + (entries + i) * m_refSize, m_refSize, valueRef);
                PlistValue key, member;
                complete =
                    object(keyRef, depth + 1, key) && key.is(Type::String) && object(valueRef, depth + 1, member);
                if (complete)
                    members.emplace_back(key.toString(), std::move(member));
            }
            result = PlistValue(std::move(members));
        } else {
            PlistValue::Array items(entries);
            for (quint64 i = 0; i < entries && complete; ++i) {
                quint64 ref = 0;
                bigEndian(at + i * m_refSize, m_refSize, ref);
                complete = object(ref, depth + 1, items[i]);
            }
            result = PlistValue(std::move(items));
        }
        m_open[index] = false;
        return complete;
    }

    const uchar* m_data;
    quint64 m_size;
    quint64 m_offsetSize = 0;
    quint64 m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_tableOffset = 0;
    quint64 m_budget = 0; // values still allowed to be made, so shared references cannot multiply
    std::vector<bool> m_open;
    std::vector<QString> m_texts; // each text object decoded once
};

} // namespace

QByteArray write(const PlistValue& root) {
    return Writer().run(root);
}

std::optional<PlistValue> read(const QByteArray& bytes) {
    return Reader(bytes).run();
}

} // namespace BinaryPlist
