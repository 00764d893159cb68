/*
 * Converts between PlistValue trees and the binary property-list layout. Writing walks the tree
 * depth-first and hands each value to BinaryPlistWriter, which lays the bytes out in finish.
 * Reading checks the 32-byte trailer, then decodes objects on demand from the root through the
 * offset table, testing every offset and length against the object area before reading bytes. A
 * visit budget, a flag for each open container and a nesting limit bound the recursion, and text
 * and data objects are decoded once and reused.
 */
#include "platform/BinaryPlist.h"

#include "platform/BinaryPlistWriter.h"
#include "platform/LoneSurrogates.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace BinaryPlist {

namespace {

using Type = PlistValue::Type;

constexpr char magic[] = "bplist00";
constexpr quint64 magicLength = 8;
// The trailer holds six unused bytes, the offset width, the reference width, then the object
// count, the root's index and the offset table's position, each as an 8-byte big-endian number.
constexpr quint64 trailerLength = 32;

// ---- writing ---------------------------------------------------------------------------------

BinaryPlistWriter::Ref writeValue(BinaryPlistWriter& writer, const PlistValue& value) {
    switch (value.type()) {
    case Type::Boolean:
        return writer.boolean(value.toBool());
    case Type::Integer:
        return writer.integer(value.toInteger());
    case Type::Real:
        return writer.real(value.toReal());
    case Type::Date:
        return writer.date(value.toDate());
    case Type::Data:
        return writer.data(value.toData());
    case Type::String:
        return writer.text(value.toString());
    case Type::Uid:
        return writer.uid(value.toUid());
    // Elements are added before the array itself, so the writer already holds every ref the array
    // lists.
    case Type::Array: {
        std::vector<BinaryPlistWriter::Ref> elements;
        elements.reserve(value.items().size());
        for (const PlistValue& item : value.items())
            elements.push_back(writeValue(writer, item));
        return writer.array(elements.data(), elements.size());
    }
    case Type::Dictionary: {
        std::vector<BinaryPlistWriter::Ref> keys, values;
        keys.reserve(value.entries().size());
        values.reserve(value.entries().size());
        // Keys pass through writer.text, so a key repeated across dictionaries is stored once.
        for (const auto& [key, member] : value.entries()) {
            keys.push_back(writer.text(key));
            values.push_back(writeValue(writer, member));
        }
        return writer.dictionary(keys.data(), values.data(), keys.size());
    }
    }
    return 0;
}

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
        // The three 8-byte fields sit 24, 16 and 8 bytes before the end of the file.
        bigEndian(m_size - 24, 8, count);
        bigEndian(m_size - 16, 8, top);
        bigEndian(m_size - 8, 8, tableOffset);
        const bool validSizes = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8;
        // The offset table must fit between tableOffset and the trailer: a 100-byte file with
        // 2-byte offsets allows at most (100 - 32) / 2 = 34 objects, and 10 objects need the table
        // to start at or before 100 - 32 - 20 = 48. Dividing before multiplying keeps these sums
        // from overflowing.
        if (!validSizes || count == 0 || top >= count || tableOffset < magicLength ||
            count > (m_size - trailerLength) / m_offsetSize ||
            tableOffset > m_size - trailerLength - count * m_offsetSize)
            return std::nullopt;
        m_count = count;
        m_tableOffset = tableOffset;
        // Every call to object spends one unit, so the visits allowed grow with the file's size; a
        // container shared many times cannot make the decoded tree grow without bound.
        m_budget = 2 * m_size + 1024;
        m_open.assign(count, false);
        m_bytesIndex.assign(count, notDecoded);
        PlistValue root;
        if (!object(top, 0, root))
            return std::nullopt;
        return root;
    }

private:
    bool bigEndian(quint64 at, quint64 width, quint64& value) const {
        // Written so that `at + width` is never formed and so cannot overflow.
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
        // An offset must point into the object area, past the magic and before the table.
        return bigEndian(m_tableOffset + index * m_offsetSize, m_offsetSize, offset) && offset >= magicLength &&
               offset < m_tableOffset;
    }

    // The element count after a marker; `at` moves past it.
    bool count(uchar marker, quint64& at, quint64& value) const {
        // The low nibble is the count unless it is 0x0f; then an integer object follows: bytes
        // 0x11 0x01 0x2c mean a 2-byte width, a count of 300, and at moves 3 bytes on.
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

    // The bits are reinterpreted, not converted; a 4-byte value takes the low 32 bits as a float.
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
        // One-byte characters are read as Latin-1; the other form has two big-endian bytes per
        // UTF-16 unit.
        if ((marker & 0xf0) == 0x50) {
            if (!within(at, length))
                return false;
            result = QString::fromLatin1(reinterpret_cast<const char*>(m_data + at), qsizetype(length));
            return true;
        }
        // Comparing against half the object area first keeps length * 2 from overflowing.
        if (length > m_tableOffset / 2 || !within(at, length * 2))
            return false;
        result = QString(qsizetype(length), Qt::Uninitialized);
        for (quint64 i = 0; i < length; ++i)
            result[qsizetype(i)] = QChar(char16_t((m_data[at + 2 * i] << 8) | m_data[at + 2 * i + 1]));
        // Written elsewhere, or by an earlier copy of ours; saved again, it must be valid UTF-16.
        result = withoutLoneSurrogates(result);
        return true;
    }

    bool object(quint64 index, int depth, PlistValue& result) {
        quint64 at = 0;
        // Refuses a reference to a container still being decoded, which is a cycle, as well as
        // nesting beyond deepestNesting and an exhausted budget.
        if (index >= m_count || m_open[index] || depth > PlistValue::deepestNesting || m_budget == 0 ||
            !offsetOf(index, at))
            return false;
        --m_budget;
        // Text and data decoded earlier are copied from the cache instead of being decoded again.
        if (m_bytesIndex[index] != notDecoded) {
            result = m_decodedBytes[m_bytesIndex[index]];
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
            // An 8-byte value is taken as signed, so eight 0xff bytes read as -1; narrower widths
            // always give non-negative numbers.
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
            result = keptDecoded(index, QByteArray(reinterpret_cast<const char*>(m_data + at), qsizetype(value)));
            return true;
        case 0x50:
        case 0x60: {
            QString decoded;
            if (!text(marker, at, decoded))
                return false;
            // An empty text is stored as an empty string, never a null one.
            result = keptDecoded(index, decoded.isNull() ? QStringLiteral("") : decoded);
            return true;
        }
        case 0x80: {
            // The width is the low nibble plus one, so from 1 to 16 bytes, of which only up to 8
            // are accepted.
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

    // The returned reference points into m_decodedBytes; each caller copies from it at once,
    // before the next push_back can move the vector's contents.
    const PlistValue& keptDecoded(quint64 index, PlistValue value) {
        m_bytesIndex[index] = m_decodedBytes.size();
        m_decodedBytes.push_back(std::move(value));
        return m_decodedBytes.back();
    }

    bool container(bool dictionary, uchar marker, quint64 at, quint64 index, int depth, PlistValue& result) {
        quint64 entries = 0;
        // Capping entries at m_tableOffset / m_refSize keeps entries * m_refSize * 2 from
        // overflowing. A dictionary lists all of its key refs first and then all of its value
        // refs.
        if (!count(marker, at, entries) || entries > m_tableOffset / m_refSize ||
            !within(at, entries * m_refSize * (dictionary ? 2 : 1)))
            return false;
        // The flag stays set while the children decode, so a reference back to this container
        // fails; clearing it afterwards lets other containers share it.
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
                // Keys must decode to strings. The first failure ends the loop, and the partial
                // container is still stored in result while false is returned.
                complete =
                    object(keyRef, depth + 1, key) && key.is(Type::String) && object(valueRef, depth + 1, member);
                if (complete)
                    members.emplace_back(key.toString(), std::move(member));
            }
            result = PlistValue(std::move(members));
        } else {
            // The array is sized up front so that each element decodes straight into its own slot.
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
    // Each text and data object decoded once: a file may refer to one of a million bytes a million
    // times, and copies of the one decoded share its bytes. Most objects are neither, so the index
    // stays small.
    static constexpr quint64 notDecoded = ~quint64(0);
    std::vector<quint64> m_bytesIndex;
    std::vector<PlistValue> m_decodedBytes;
};

} // namespace

QByteArray write(const PlistValue& root) {
    BinaryPlistWriter writer;
    const BinaryPlistWriter::Ref top = writeValue(writer, root);
    return writer.finish(top);
}

// A fresh Reader for each call keeps no state between inputs; it points into `bytes`, which is
// only needed during the call.
std::optional<PlistValue> read(const QByteArray& bytes) {
    return Reader(bytes).run();
}

} // namespace BinaryPlist
