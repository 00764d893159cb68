#include "platform/LoneSurrogates.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {

constexpr char16_t replacement = 0xfffd;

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
    explicit SurrogateSpellings(const QByteArray& bytes) : m_in(bytes) { m_out.reserve(bytes.size()); }

    QByteArray run() {
        while (m_at < m_in.size()) {
            if (copiedThrough("<![CDATA[", "]]>") || copiedThrough("<!--", "-->"))
                continue;
            const std::optional<char16_t> half = takeHalf();
            if (!half) {
                m_out.append(m_in.at(m_at++));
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
            m_out.append(QString::fromUcs4(&character, 1).toUtf8());
        }
        return m_out;
    }

private:
    // Sections whose text holds no references.
    bool copiedThrough(QByteArrayView opening, QByteArrayView closing) {
        if (!QByteArrayView(m_in).sliced(m_at).startsWith(opening))
            return false;
        const qsizetype close = m_in.indexOf(closing, m_at + opening.size());
        const qsizetype end = close < 0 ? m_in.size() : close + closing.size();
        m_out.append(QByteArrayView(m_in).sliced(m_at, end - m_at));
        m_at = end;
        return true;
    }

    // The half spelled at the current place, which then moves past it.
    std::optional<char16_t> takeHalf() {
        const QByteArrayView rest = QByteArrayView(m_in).sliced(m_at);
        if (rest.startsWith("&#")) {
            const qsizetype semicolon = rest.indexOf(';');
            const bool hex = rest.size() > 2 && rest.at(2) == 'x';
            const qsizetype first = hex ? 3 : 2;
            bool ok = false;
            const uint value = semicolon > first && semicolon < 12
                                   ? rest.sliced(first, semicolon - first).toByteArray().toUInt(&ok, hex ? 16 : 10)
                                   : 0;
            if (!ok || !QChar::isSurrogate(value))
                return std::nullopt;
            m_at += semicolon + 1;
            return char16_t(value);
        }
        if (rest.size() < 3 || uchar(rest.at(0)) != 0xed || uchar(rest.at(1)) < 0xa0 ||
            (uchar(rest.at(2)) & 0xc0) != 0x80)
            return std::nullopt;
        m_at += 3;
        return char16_t(0xd000 | ((uchar(rest.at(1)) & 0x3f) << 6) | (uchar(rest.at(2)) & 0x3f));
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

QJsonValue withoutLoneSurrogates(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return withoutLoneSurrogates(value.toString());
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        for (auto element = array.begin(); element != array.end(); ++element)
            *element = withoutLoneSurrogates(QJsonValue(*element));
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject mended;
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            mended.insert(withoutLoneSurrogates(member.key()), withoutLoneSurrogates(member.value()));
        return mended;
    }
    default:
        return value;
    }
}

QByteArray xmlWithoutLoneSurrogates(const QByteArray& xml) {
    // Most documents spell no character by its number and hold no byte 0xED, which begins an encoded half.
    if (!xml.contains("&#") && !xml.contains('\xed'))
        return xml;
    return SurrogateSpellings(xml).run();
}
