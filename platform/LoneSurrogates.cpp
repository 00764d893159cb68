#include "platform/LoneSurrogates.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr char16_t replacement = 0xfffd;

// "&#x" or "&#", the digits with some leading zeros, and ';': a longer spelling is left to the XML reader.
constexpr qsizetype longestReference = 12;

// The position of the first half that has no partner, or the size when there is none.
qsizetype firstLoneSurrogate(const QString& text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return text.size();
}

// Reads an XML document for surrogates spelled in it and writes each as the character it stands for.
class SurrogateSpellings {
public:
    explicit SurrogateSpellings(const QByteArray& bytes) : m_in(bytes) {}

    QByteArray run() {
        while (m_at < m_in.size()) {
            const char c = m_in.at(m_at);
            if (c == '<' && (skippedThrough("<![CDATA[", "]]>") || skippedThrough("<!--", "-->")))
                continue;
            if (c != '&' && c != '\xed') { // nothing else begins a spelling
                ++m_at;
                continue;
            }
            const qsizetype spelled = m_at;
            const std::optional<char16_t> half = takeHalf();
            if (!half) {
                ++m_at;
                continue;
            }
            char32_t character = replacement;
            if (QChar::isHighSurrogate(*half)) {
                const qsizetype afterHigh = m_at;
                const std::optional<char16_t> low = takeHalf();
                if (low && QChar::isLowSurrogate(*low))
                    character = QChar::surrogateToUcs4(*half, *low);
                else
                    m_at = afterHigh;
            }
            // The text before is copied only now: most documents with references need no mending.
            m_out.reserve(m_in.size());
            m_out.append(QByteArrayView(m_in).sliced(m_copied, spelled - m_copied));
            m_out.append(QString::fromUcs4(&character, 1).toUtf8());
            m_copied = m_at;
        }
        if (m_copied == 0)
            return m_in;
        m_out.append(QByteArrayView(m_in).sliced(m_copied));
        return m_out;
    }

private:
    // Sections whose text holds no references.
    bool skippedThrough(QByteArrayView opening, QByteArrayView closing) {
        if (!QByteArrayView(m_in).sliced(m_at).startsWith(opening))
            return false;
        const qsizetype close = m_in.indexOf(closing, m_at + opening.size());
        m_at = close < 0 ? m_in.size() : close + closing.size();
        return true;
    }

    // The half spelled at the current place, which then moves past it.
    std::optional<char16_t> takeHalf() {
        const QByteArrayView rest = QByteArrayView(m_in).sliced(m_at);
        if (rest.size() > 1 && rest[0] == '&' && rest[1] == '#')
            return takeReferencedHalf(rest);
        if (rest.size() < 3 || uchar(rest[0]) != 0xed || uchar(rest[1]) < 0xa0 || (uchar(rest[2]) & 0xc0) != 0x80)
            return std::nullopt;
        m_at += 3;
        return char16_t(0xd000 | ((uchar(rest[1]) & 0x3f) << 6) | (uchar(rest[2]) & 0x3f));
    }

    // "&#" and digits, read only as far as the longest spelling reaches: a document of "&#"
    // without ';' is then read once, not to its end at every one.
    std::optional<char16_t> takeReferencedHalf(QByteArrayView rest) {
        const bool hex = rest.size() > 2 && rest[2] == 'x';
        const qsizetype first = hex ? 3 : 2;
        const qsizetype last = std::min(rest.size(), longestReference);
        quint64 value = 0;
        qsizetype end = first;
        for (int digit = 0; end < last && (digit = digitValue(rest[end], hex)) >= 0; ++end)
            value = value * (hex ? 16 : 10) + quint64(digit);
        if (end == first || end == last || rest[end] != ';' || value < 0xd800 || value > 0xdfff)
            return std::nullopt;
        m_at += end + 1;
        return char16_t(value);
    }

    static int digitValue(char c, bool hex) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const QByteArray& m_in;
    QByteArray m_out;
    qsizetype m_at = 0;
    qsizetype m_copied = 0; // how much of the input m_out holds
};

// A lone half reaches a JSON text only through an escape such as "\ud800"; most documents hold
// none, and a bridge's full state is large.
bool mayHoldLoneSurrogate(const QByteArray& json) {
    for (qsizetype at = json.indexOf("\\u"); at >= 0 && at + 3 < json.size(); at = json.indexOf("\\u", at + 2)) {
        const char lead = json.at(at + 2);
        const char half = json.at(at + 3);
        if ((lead == 'd' || lead == 'D') && QByteArrayView("89abcdefABCDEF").contains(half))
            return true;
    }
    return false;
}

// Reads a JSON document for escaped halves and spells each one that has no partner as U+FFFD.
class SurrogateEscapes {
public:
    explicit SurrogateEscapes(const QByteArray& json) : m_in(json) { m_out.reserve(json.size()); }

    QByteArray run() {
        bool inString = false;
        while (m_at < m_in.size()) {
            const char c = m_in.at(m_at);
            if (c == '"')
                inString = !inString;
            if (!inString || c != '\\') {
                m_out.append(c);
                ++m_at;
                continue;
            }
            // An escape: the backslash and what it escapes, a quotation mark or a backslash among them.
            const std::optional<char16_t> half = escapedHalf(m_at);
            const bool pair = half && QChar::isHighSurrogate(*half) && isEscapedLowHalf(m_at + 6);
            const qsizetype length = !half ? 2 : pair ? 12 : 6;
            if (half && !pair)
                m_out.append("\\ufffd");
            else
                m_out.append(QByteArrayView(m_in).sliced(m_at, std::min(length, m_in.size() - m_at)));
            m_at += length;
        }
        return m_out;
    }

private:
    // The half that an escape "\uXXXX" at `at` spells; nothing for any other escape.
    std::optional<char16_t> escapedHalf(qsizetype at) const {
        if (at + 6 > m_in.size() || m_in.at(at) != '\\' || m_in.at(at + 1) != 'u')
            return std::nullopt;
        const char* digits = m_in.constData() + at + 2;
        quint16 value = 0;
        if (std::from_chars(digits, digits + 4, value, 16).ptr != digits + 4 || !QChar::isSurrogate(value))
            return std::nullopt;
        return char16_t(value);
    }

    bool isEscapedLowHalf(qsizetype at) const {
        const std::optional<char16_t> half = escapedHalf(at);
        return half && QChar::isLowSurrogate(*half);
    }

    const QByteArray& m_in;
    QByteArray m_out;
    qsizetype m_at = 0;
};

} // namespace

QString withoutLoneSurrogates(const QString& text) {
    qsizetype lone = firstLoneSurrogate(text);
    if (lone == text.size())
        return text;
    QString mended = text;
    while (lone < mended.size()) {
        mended[lone] = QChar(replacement);
        lone = firstLoneSurrogate(mended, lone + 1);
    }
    return mended;
}

QByteArray xmlWithoutLoneSurrogates(const QByteArray& xml) {
    // Most documents spell no character by its number and hold no byte 0xED, which begins an encoded half.
    if (!xml.contains("&#") && !xml.contains('\xed'))
        return xml;
    return SurrogateSpellings(xml).run();
}

QByteArray jsonWithoutLoneSurrogates(const QByteArray& json) {
    return mayHoldLoneSurrogate(json) ? SurrogateEscapes(json).run() : json;
}
