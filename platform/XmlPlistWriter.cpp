/*
 * Writes a PlistValue as an XML property list, one element per line, indented with tabs. write()
 * runs a Writer: run() puts out the fixed header and the plist element, and value() descends the
 * tree, stopping at the first failure, whose reason write() hands back. Values that read() would
 * bring back different are refused instead of written: a NaN with a sign or payload, a date
 * without exact text, a reference beyond 63 bits, a dictionary that reads back as a reference, and
 * text holding characters XML forbids. The length limit is checked before each value, before each
 * text and once more at the end.
 */
#include "platform/PlistDate.h"
#include "platform/XmlPlist.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace XmlPlist {

namespace {

using Type = PlistValue::Type;

// XML 1.0 holds tab, line feed, carriage return, and U+0020 up, without the surrogates (unless
// paired) and U+FFFE, U+FFFF.
bool xmlCanHold(const QString& text, QString* reason) {
    // A high surrogate followed by a low one is a single character beyond U+FFFF and is allowed,
    // so both are passed over. A lone half of either kind falls to the check below.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool paired = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (paired) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (control || QChar::isSurrogate(c) || c == 0xfffe || c == 0xffff) {
            *reason = QStringLiteral("a text holds U+%1, which the XML form cannot carry")
                          .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            return false;
        }
    }
    return true;
}

class Writer {
public:
    explicit Writer(qsizetype longest) : m_longest(longest) {}

    bool run(const PlistValue& root) {
        // The document type has no declarations of its own and the plist tag has one attribute, so
        // read()'s markup bounds accept what is written here.
        m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                "<plist version=\"1.0\">\n";
        if (!value(root, 0))
            return false;
        m_out += "</plist>\n";
        // This final check also covers the closing tag.
        return withinLength();
    }

    QByteArray m_out;
    QString m_failure;

private:
    const qsizetype m_longest;

    // Whether the document stays within its length with `toCome` bytes more.
    bool withinLength(qsizetype toCome = 0) {
        // Subtracting on this side keeps the sum from overflowing when m_longest is the largest
        // qsizetype.
        if (m_out.size() <= m_longest - toCome)
            return true;
        m_failure = QStringLiteral("its XML form would be longer than %1 bytes").arg(m_longest);
        return false;
    }

    void line(int indent, const QByteArray& content) { m_out += QByteArray(indent, '\t') + content + '\n'; }

    bool text(int indent, const char* tag, const QString& content) {
        // Its UTF-8 is at least as long as its UTF-16.
        if (!withinLength(content.size()) || !xmlCanHold(content, &m_failure))
            return false;
        QString escaped = content.toHtmlEscaped();      // also quotes, which element text may keep as they are
        escaped.replace(u'\r', QLatin1String("&#13;")); // a raw one would come back as a line feed
        line(indent, QByteArray("<") + tag + '>' + escaped.toUtf8() + "</" + tag + '>');
        return true;
    }

    static QByteArray real(double number) {
        // Spelled as realFrom() reads them back.
        if (std::isnan(number))
            return "nan";
        if (std::isinf(number))
            return number > 0 ? "+infinity" : "-infinity";
        char digits[32]; // the shortest text that reads back as the same double, "-0" included
        return QByteArray(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    }

    // An array or dictionary: `<tag/>` when empty, else its elements, written by `elements`.
    template <class Elements> bool container(int indent, const char* tag, size_t count, Elements elements) {
        // An empty container is written as one self-closing tag.
        if (count == 0) {
            line(indent, QByteArray("<") + tag + "/>");
            return true;
        }
        line(indent, QByteArray("<") + tag + '>');
        if (!elements())
            return false;
        line(indent, QByteArray("</") + tag + '>');
        return true;
    }

    bool value(const PlistValue& node, int indent) {
        // A binary list may refer to one long text a million times; its XML form spells out each.
        if (!withinLength())
            return false;
        switch (node.type()) {
        case Type::Boolean:
            line(indent, node.toBool() ? "<true/>" : "<false/>");
            return true;
        case Type::Integer:
            line(indent, "<integer>" + QByteArray::number(node.toInteger()) + "</integer>");
            return true;
        case Type::Real:
            // "nan" reads back as one NaN only; another's sign and payload bits would be lost.
            if (std::isnan(node.toReal()) && std::bit_cast<quint64>(node.toReal()) !=
                                                 std::bit_cast<quint64>(std::numeric_limits<double>::quiet_NaN())) {
                m_failure = QStringLiteral("a NaN with a sign or payload, which the XML form cannot carry");
                return false;
            }
            line(indent, "<real>" + real(node.toReal()) + "</real>");
            return true;
        case Type::Date: {
            const std::optional<QString> iso = PlistDate::toIsoText(node.toDate());
            if (!iso) {
                m_failure = QStringLiteral(
                    "a date outside the years 1 to 9999, or with a fraction of a second that has no exact text");
                return false;
            }
            line(indent, "<date>" + iso->toLatin1() + "</date>");
            return true;
        }
        case Type::Data:
            // The Base64 goes on one line; the reader would drop whitespace anyway.
            line(indent, "<data>" + node.toData().toBase64() + "</data>");
            return true;
        case Type::String:
            return text(indent, "string", node.toString());
        case Type::Uid:
            // The reader parses the integer under CF$UID as a qint64, so a larger reference could
            // not come back.
            if (node.toUid() > quint64(std::numeric_limits<qint64>::max())) {
                m_failure = QStringLiteral("a reference beyond 63 bits");
                return false;
            }
            // Spelled as the CF$UID dictionary that read() turns back into a Uid.
            line(indent, "<dict>");
            line(indent + 1, "<key>CF$UID</key>");
            line(indent + 1, "<integer>" + QByteArray::number(node.toUid()) + "</integer>");
            line(indent, "</dict>");
            return true;
        case Type::Array:
            return container(indent, "array", node.items().size(), [&] {
                return std::all_of(node.items().cbegin(), node.items().cend(),
                                   [&](const PlistValue& item) { return value(item, indent + 1); });
            });
        case Type::Dictionary:
            // A real dictionary whose only entry is a CF$UID integer of 0 or more would come back
            // as a Uid.
            if (referenceSpelledBy(node)) {
                m_failure = QStringLiteral("a dictionary that would read back as a reference");
                return false;
            }
            return container(indent, "dict", node.entries().size(), [&] {
                return std::all_of(node.entries().cbegin(), node.entries().cend(), [&](const auto& entry) {
                    // Keys go through text() too, so they are checked for forbidden characters and
                    // length; all_of stops at the first failure, with m_failure set.
                    return text(indent + 1, "key", entry.first) && value(entry.second, indent + 1);
                });
            });
        }
        return false;
    }
};

} // namespace

std::optional<QByteArray> write(const PlistValue& root, QString* reason, qsizetype longest) {
    Writer writer(longest);
    // Only a successful run hands out the bytes; on failure the caller gets the first reason
    // instead.
    if (writer.run(root))
        return std::move(writer.m_out);
    if (reason)
        *reason = writer.m_failure;
    return std::nullopt;
}

} // namespace XmlPlist
