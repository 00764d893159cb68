/*
 * Reads the XML form of a property list into a PlistValue. read() first mends lone surrogates,
 * then refuses markup beyond the bounds of xmlMarkupBeyondBounds(), and only then runs a Reader
 * over Qt's stream reader. The Reader descends element by element: value() picks dictionary(),
 * array() or a scalar parse by the element's name, each with a depth one greater than its
 * parent's. Every failure passes through refuse(), which keeps only the first reason. A dictionary
 * whose only entry is an integer CF$UID of 0 or more becomes a reference.
 */
#include "platform/LoneSurrogates.h"
#include "platform/PlistDate.h"
#include "platform/XmlMarkupBounds.h"
#include "platform/XmlPlist.h"

#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <limits>

namespace XmlPlist {

namespace {

using Type = PlistValue::Type;

// A number in the whole of `digits`, with an optional "+" in front; nothing for one out of range.
template <class Number> std::optional<Number> numberFrom(const QByteArray& digits) {
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    // from_chars takes no leading '+', so one is skipped here. A lone "+" leaves nothing to parse
    // and is refused. The whole text must be used: for "12x" parsed.ptr stops before the 'x', so
    // the result is nothing.
    if (begin != end && *begin == '+')
        ++begin;
    Number value{};
    const auto parsed = std::from_chars(begin, end, value);
    if (begin == end || parsed.ec != std::errc() || parsed.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<qint64> integerFrom(QStringView text) {
    // Trimmed first because from_chars takes no whitespace; toLatin1 turns a character beyond
    // Latin-1 into '?', which then fails the parse.
    return numberFrom<qint64>(text.trimmed().toLatin1());
}

// A real beyond the range of a double is refused rather than turned into infinity.
std::optional<double> realFrom(QStringView text) {
    // Lowercased, so "NaN", "INF" and "Infinity" match the names below; any other text goes to
    // from_chars.
    const QString trimmed = text.trimmed().toString().toLower();
    if (trimmed == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (trimmed == u"inf" || trimmed == u"+inf" || trimmed == u"infinity" || trimmed == u"+infinity")
        return std::numeric_limits<double>::infinity();
    if (trimmed == u"-inf" || trimmed == u"-infinity")
        return -std::numeric_limits<double>::infinity();
    return numberFrom<double>(trimmed.toLatin1());
}

std::optional<QByteArray> dataFrom(QStringView text) {
    QByteArray base64;
    base64.reserve(text.size());
    // Whitespace is dropped so that Base64 wrapped over lines decodes. A character beyond ASCII
    // becomes '!', which is no Base64 character, so the whole text is refused; cutting its code
    // unit down to a byte could instead yield a valid one.
    for (QChar c : text) {
        if (!c.isSpace())
            base64.append(char(c.unicode() < 0x80 ? c.unicode() : '!'));
    }
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_xml(bytes) {
        // Property lists use no namespaces, and resolving a prefix walks every declaration in scope.
        m_xml.setNamespaceProcessing(false);
    }

    // The document must be <plist>, exactly one value, then </plist>. Afterwards the reader still
    // runs to the end, so XML that breaks after </plist> refuses the whole document.
    std::optional<PlistValue> run() {
        PlistValue root;
        if (!nextElement() || !m_xml.isStartElement())
            return refuse(QStringLiteral("no property list"));
        if (m_xml.name() != u"plist")
            return refuse(QStringLiteral("<%1> where <plist> belongs").arg(m_xml.name()));
        if (!nextElement() || !m_xml.isStartElement())
            return refuse(QStringLiteral("an empty property list"));
        // The top value counts as depth 1.
        if (!value(1, root))
            return std::nullopt;
        if (!nextElement() || !m_xml.isEndElement())
            return refuse(QStringLiteral("more than one value in the property list"));
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            return refuse(m_xml.errorString());
        return root;
    }

    const QString& failure() const { return m_failure; }

private:
    // Returning nullopt_t lets callers that return an optional write "return refuse(...)". Later
    // calls during the unwinding leave the first reason as it is.
    std::nullopt_t refuse(const QString& why) {
        // The XML reader's own complaint comes first: it says where the document broke.
        if (m_failure.isNull())
            m_failure = m_xml.hasError() ? m_xml.errorString() : why;
        return std::nullopt;
    }

    // Moves to the next start or end element; false at the end, on damage or on stray text.
    bool nextElement() {
        // Comments, processing instructions and the document type arrive as other token kinds and
        // are passed over; whitespace between elements is allowed. At the end this gives false
        // without a reason, so the caller supplies one.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    refuse(QStringLiteral("text outside a value"));
                    return false;
                }
                break;
            default:
                break;
            }
        }
        return false;
    }

    // The text of the current element, which may hold no elements of its own.
    std::optional<QString> text() {
        // ErrorOnUnexpectedElement puts the reader in error on a child element, so
        // <integer><b/>1</integer> fails here with the reader's own message. Otherwise the reader
        // is left on the end element, so the value is fully read.
        QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return refuse(QString());
        return content;
    }

    bool scalar(const std::optional<PlistValue>& parsed, PlistValue& result, const QString& what) {
        if (!parsed) {
            refuse(what);
            return false;
        }
        result = *parsed;
        return true;
    }

    // Reads the element that starts at the current token, up to and including its end.
    bool value(int depth, PlistValue& result) {
        // Every element counts, scalars too: with deepestNesting 2, <array><array/></array> reads,
        // but an <integer> inside the inner array sits at depth 3 and is refused.
        if (depth > PlistValue::deepestNesting) {
            refuse(QStringLiteral("values nested more than %1 deep").arg(PlistValue::deepestNesting));
            return false;
        }
        const QString name = m_xml.name().toString();
        if (name == u"dict")
            return dictionary(depth, result);
        if (name == u"array")
            return array(depth, result);
        // The text is read before the name is checked, so an unknown element with children fails
        // with the reader's error, and <foo>x</foo> fails with the message below.
        const std::optional<QString> content = text();
        if (!content)
            return false;
        if (name == u"string")
            return scalar(PlistValue(*content), result, QString());
        if (name == u"integer") {
            const std::optional<qint64> number = integerFrom(*content);
            // left(40) keeps a long bad number from filling the reason.
            return scalar(number ? std::optional<PlistValue>(*number) : std::nullopt, result,
                          QStringLiteral("an integer that is no 64-bit number: %1").arg(content->left(40)));
        }
        if (name == u"real") {
            const std::optional<double> number = realFrom(*content);
            return scalar(number ? std::optional<PlistValue>(*number) : std::nullopt, result,
                          QStringLiteral("a real that is no number: %1").arg(content->left(40)));
        }
        // A Boolean's element may hold only whitespace: <true> </true> reads as true,
        // <true>1</true> is refused.
        if (name == u"true" || name == u"false")
            return scalar(content->trimmed().isEmpty() ? std::optional<PlistValue>(name == u"true") : std::nullopt,
                          result, QStringLiteral("a Boolean with content"));
        if (name == u"date") {
            const std::optional<double> seconds = PlistDate::fromIsoText(content->trimmed());
            return scalar(seconds ? std::optional<PlistValue>(PlistValue::Date{*seconds}) : std::nullopt, result,
                          QStringLiteral("a date that is no calendar date: %1").arg(content->left(40)));
        }
        if (name == u"data") {
            std::optional<QByteArray> bytes = dataFrom(*content);
            return scalar(bytes ? std::optional<PlistValue>(std::move(*bytes)) : std::nullopt, result,
                          QStringLiteral("data that is no Base64"));
        }
        refuse(QStringLiteral("an unknown element <%1>").arg(name));
        return false;
    }

    bool array(int depth, PlistValue& result) {
        PlistValue::Array items;
        while (nextElement()) {
            if (m_xml.isEndElement()) {
                result = PlistValue(std::move(items));
                return true;
            }
            items.emplace_back();
            if (!value(depth + 1, items.back()))
                return false;
        }
        refuse(QStringLiteral("an array without its end"));
        return false;
    }

    bool dictionary(int depth, PlistValue& result) {
        PlistValue::Dictionary entries; // in file order, a key given twice too, as the binary reader keeps them
        while (nextElement()) {
            if (m_xml.isEndElement()) {
                result = PlistValue(std::move(entries));
                // { CF$UID: 3 } becomes Uid 3. With a second key, a negative number or a value
                // that is no integer, it stays a dictionary.
                if (const std::optional<quint64> uid = referenceSpelledBy(result))
                    result = PlistValue(PlistValue::Uid{*uid});
                return true;
            }
            // Each entry must open with <key>; a value with no key before it is refused.
            if (m_xml.name() != u"key") {
                refuse(QStringLiteral("<%1> where a dictionary's key belongs").arg(m_xml.name()));
                return false;
            }
            const std::optional<QString> key = text();
            if (!key)
                return false;
            // After a key, a start element must follow, so a </dict> straight after a key is
            // refused.
            if (!nextElement() || !m_xml.isStartElement()) {
                refuse(QStringLiteral("a key without its value"));
                return false;
            }
            PlistValue member;
            if (!value(depth + 1, member))
                return false;
            entries.emplace_back(*key, std::move(member));
        }
        refuse(QStringLiteral("a dictionary without its end"));
        return false;
    }

    QXmlStreamReader m_xml;
    QString m_failure;
};

} // namespace

std::optional<quint64> referenceSpelledBy(const PlistValue& dictionary) {
    // The entry is looked up as an integer. It must be the only entry and not negative, so {
    // CF$UID: -1 } stays a dictionary.
    const PlistValue* uid = dictionary.member(u"CF$UID", Type::Integer);
    if (!uid || dictionary.entries().size() != 1 || uid->toInteger() < 0)
        return std::nullopt;
    return quint64(uid->toInteger());
}

std::optional<PlistValue> read(const QByteArray& bytes, QString* reason) {
    // Qt's XML reader refuses a whole document for one surrogate spelled in it.
    const QByteArray mended = xmlWithoutLoneSurrogates(bytes);
    // This runs before Qt's reader sees the bytes, so markup that would cost it quadratic time
    // never reaches it.
    if (const QString beyond = xmlMarkupBeyondBounds(mended); !beyond.isNull()) {
        if (reason)
            *reason = beyond;
        return std::nullopt;
    }
    Reader reader(mended);
    std::optional<PlistValue> root = reader.run();
    if (!root && reason)
        *reason = reader.failure();
    return root;
}

} // namespace XmlPlist
