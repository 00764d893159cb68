#include "platform/XmlMarkupBounds.h"

namespace {

constexpr int mostAttributesOfATag = 16;

// Walks the markup as an XML reader sees it: text up to each '<', then a comment, a CDATA section,
// a processing instruction, the document type or a tag.
class MarkupWalk {
public:
    explicit MarkupWalk(QByteArrayView xml) : m_xml(xml) {}

    QString run() {
        for (m_at = m_xml.indexOf('<'); m_at >= 0 && m_at < m_xml.size(); m_at = m_xml.indexOf('<', m_at)) {
            if (skippedThrough("<!--", "-->") || skippedThrough("<![CDATA[", "]]>") || skippedThrough("<?", "?>"))
                continue;
            if (m_xml.sliced(m_at).startsWith("<!DOCTYPE")) {
                if (!documentTypeWithoutDeclarations())
                    return QStringLiteral("a document type with declarations of its own");
            } else if (attributesOfTag() > mostAttributesOfATag) {
                return QStringLiteral("a tag with more than %1 attributes").arg(mostAttributesOfATag);
            }
        }
        return QString();
    }

private:
    bool skippedThrough(QByteArrayView opening, QByteArrayView closing) {
        if (!m_xml.sliced(m_at).startsWith(opening))
            return false;
        const qsizetype close = m_xml.indexOf(closing, m_at + opening.size());
        m_at = close < 0 ? m_xml.size() : close + closing.size();
        return true;
    }

    // Up to its '>'; false at a '[' outside its quoted names, which opens declarations.
    bool documentTypeWithoutDeclarations() {
        char quote = 0;
        for (++m_at; m_at < m_xml.size(); ++m_at) {
            const char c = m_xml.at(m_at);
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                return false;
            } else if (c == '>') {
                ++m_at;
                return true;
            }
        }
        return true;
    }

    // Each attribute has one '=' outside quotes. A '<' cannot stand in a tag, quoted or not: the
    // reader stops there, so the walk goes on from it.
    int attributesOfTag() {
        int attributes = 0;
        char quote = 0;
        for (++m_at; m_at < m_xml.size(); ++m_at) {
            const char c = m_xml.at(m_at);
            if (c == '<')
                break;
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            } else if (c == '>') {
                ++m_at;
                break;
            }
        }
        return attributes;
    }

    QByteArrayView m_xml;
    qsizetype m_at = 0;
};

} // namespace

QString xmlMarkupBeyondBounds(QByteArrayView xml) {
    return MarkupWalk(xml).run();
}
