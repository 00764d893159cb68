/*
 * Parses an HTTP/1.x reply as a state machine fed piece by piece. In Head it collects bytes up to
 * a blank line; takeHead then reads the status line and framing fields, and beginBody picks
 * length, chunked or close framing, after which readBody hands body bytes to the caller. Interim
 * 1xx replies go back to Head. m_pending holds an unfinished head or chunk line between feeds. Any
 * violation or size bound moves to Broken with a reason, and Complete and Broken stop all reading.
 */
#include "platform/HttpReplyParser.h"

#include <algorithm>

namespace {

QByteArrayView withoutCarriageReturn(QByteArrayView line) {
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool allDigits(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal or hexadecimal number of at most 15 digits (so it cannot overflow); -1 if it is none.
qint64 number(QByteArrayView text, int base) {
    // 15 hex digits stay below 2^60, within qint64; an empty text is no number.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return -1;
        value = value * base + digit;
    }
    return value;
}

// Where the head in `buffer` ends and how long its blank line is; the search starts at `from`.
std::pair<qsizetype, qsizetype> headEnd(const QByteArray& buffer, qsizetype from) {
    for (qsizetype i = buffer.indexOf('\n', from); i >= 0; i = buffer.indexOf('\n', i + 1)) {
        if (i + 1 < buffer.size() && buffer.at(i + 1) == '\n')
            return {i + 1, 1};
        if (i + 2 < buffer.size() && buffer.at(i + 1) == '\r' && buffer.at(i + 2) == '\n')
            return {i + 1, 2};
    }
    return {-1, 0};
}

} // namespace

void HttpReplyParser::feed(QByteArrayView bytes, QByteArray* body) {
    QByteArray afterHead;
    while (!bytes.isEmpty()) {
        if (m_state == State::Head) {
            // The search restarts two bytes back, so a blank line split across two feeds is still
            // found.
            const qsizetype searchFrom = std::max<qsizetype>(0, m_pending.size() - 2);
            m_pending.append(bytes);
            const auto [end, blankLine] = headEnd(m_pending, searchFrom);
            // Unfinished, the head may still end within the bound: up to two bytes of its blank
            // line (CR LF) may be here already.
            if (end > maxHeadSize || (end < 0 && m_pending.size() > maxHeadSize + 1)) {
                breakOff(QStringLiteral("The reply's header is too large"));
                return;
            }
            if (end < 0)
                return;
            // Bytes past the blank line belong to the body, or to the next head after an interim
            // reply, so the loop goes on with them.
            afterHead = m_pending.mid(end + blankLine);
            const QByteArray head = m_pending.left(end);
            m_pending.clear();
            if (!takeHead(head))
                return;
            // afterHead is a copy of those bytes, so the view still has data behind it after
            // m_pending is cleared.
            bytes = afterHead;
        } else if (m_state == State::Body) {
            readBody(bytes, body);
        } else {
            return;
        }
    }
}

void HttpReplyParser::peerClosed() {
    // Without a length or chunking, the close ends the body. In the head or under other framing it
    // cuts the reply short, and a status of 0 means no status line had arrived.
    if (m_state == State::Body && m_framing == Framing::ToClose)
        m_state = State::Complete;
    else if (m_state == State::Head || m_state == State::Body)
        breakOff(m_statusCode == 0 ? QStringLiteral("The connection closed before a reply")
                                   : QStringLiteral("The connection closed before the end of the reply"));
}

bool HttpReplyParser::takeHead(QByteArrayView head) {
    m_chunked = false;
    m_contentLength = -1;
    qsizetype lineStart = 0;
    bool first = true;
    // The <= also reads a last line with no newline after it. The head's trailing newline yields
    // one last empty line, which takeField skips.
    while (lineStart <= head.size()) {
        qsizetype lineEnd = head.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = head.size();
        const QByteArrayView line = withoutCarriageReturn(head.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        if (first ? !takeStatusLine(line) : !takeField(line))
            return false;
        first = false;
    }
    // An interim reply: the real one follows.
    if (m_statusCode < 200)
        return true;
    beginBody();
    return true;
}

// "HTTP/1.0" or "HTTP/1.1", a blank, a status from 100 to 599, and a blank before any reason.
bool HttpReplyParser::takeStatusLine(QByteArrayView line) {
    // Example: "HTTP/1.1 204" is 12 bytes and valid; "HTTP/1.1 2040" fails because its thirteenth
    // byte is not a blank.
    const bool wellFormed = line.size() >= 12 && (line.startsWith("HTTP/1.0 ") || line.startsWith("HTTP/1.1 ")) &&
                            allDigits(line.sliced(9, 3)) && line.at(9) >= '1' && line.at(9) <= '5' &&
                            (line.size() == 12 || line.at(12) == ' ');
    if (!wellFormed) {
        breakOff(QStringLiteral("The reply has no HTTP/1.0 or HTTP/1.1 status line"));
        return false;
    }
    m_statusCode = int(number(line.sliced(9, 3), 10));
    return true;
}

bool HttpReplyParser::takeField(QByteArrayView line) {
    // Folded continuation lines carry nothing framing needs.
    if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
        return true;
    const qsizetype colon = line.indexOf(':');
    // A line with no name before its colon is skipped, not rejected.
    if (colon <= 0)
        return true;
    const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
    const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed();
    if (name == "transfer-encoding") {
        // Only the last coding decides: "gzip, chunked" is chunked, "chunked, gzip" is not.
        const QByteArray last = value.mid(value.lastIndexOf(',') + 1).trimmed().toLower();
        m_chunked = last == "chunked";
        if (!m_chunked)
            m_contentLength = -2; // framed by the close, whatever Content-Length says
    } else if (name == "content-length" && m_contentLength != -2) {
        const qint64 length = allDigits(value) ? number(value, 10) : -1;
        // Repeated Content-Length fields must agree: "10" twice passes, "10" then "12" breaks off.
        if (length < 0 || (m_contentLength >= 0 && m_contentLength != length)) {
            breakOff(QStringLiteral("The reply's Content-Length is not valid"));
            return false;
        }
        m_contentLength = length;
    }
    return true;
}

void HttpReplyParser::beginBody() {
    m_state = State::Body;
    // Bodyless replies, and 204 and 304, end at once whatever their fields say.
    if (m_bodyless || m_statusCode == 204 || m_statusCode == 304) {
        m_state = State::Complete;
    } else if (m_chunked) {
        m_framing = Framing::Chunked;
        m_chunkStep = ChunkStep::Size;
    } else if (m_contentLength >= 0) {
        m_framing = Framing::Length;
        m_remaining = m_contentLength;
        if (m_remaining == 0)
            m_state = State::Complete;
    } else {
        m_framing = Framing::ToClose;
    }
}

void HttpReplyParser::readBody(QByteArrayView& bytes, QByteArray* body) {
    if (m_framing == Framing::Chunked) {
        readChunked(bytes, body);
        return;
    }
    // Length framing takes at most m_remaining and leaves the rest in the view; close framing
    // takes everything.
    const qsizetype taken =
        m_framing == Framing::Length ? qsizetype(std::min<qint64>(m_remaining, bytes.size())) : bytes.size();
    body->append(bytes.first(taken));
    bytes = bytes.sliced(taken);
    if (m_framing == Framing::Length) {
        m_remaining -= taken;
        if (m_remaining == 0)
            m_state = State::Complete;
    }
}

void HttpReplyParser::readChunked(QByteArrayView& bytes, QByteArray* body) {
    while (!bytes.isEmpty() && m_state == State::Body) {
        if (m_chunkStep == ChunkStep::Data) {
            // Chunk data is copied straight through, and the CR LF after it is then read as a
            // DataEnd line.
            const qsizetype taken = qsizetype(std::min<qint64>(m_remaining, bytes.size()));
            body->append(bytes.first(taken));
            bytes = bytes.sliced(taken);
            m_remaining -= taken;
            if (m_remaining == 0)
                m_chunkStep = ChunkStep::DataEnd;
            continue;
        }
        const qsizetype newline = bytes.indexOf('\n');
        const qsizetype taken = newline < 0 ? bytes.size() : newline + 1;
        m_pending.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        // The bound is checked before the newline test, so an endless size line breaks off rather
        // than growing m_pending.
        if (m_pending.size() > maxChunkLineSize) {
            breakOff(QStringLiteral("The reply's chunk framing is not valid"));
            return;
        }
        if (newline < 0)
            return;
        // chopped(1) drops the LF, and withoutCarriageReturn drops the CR.
        const QByteArray line = m_pending.chopped(1);
        m_pending.clear();
        if (!takeChunkLine(withoutCarriageReturn(line)))
            return;
    }
}

bool HttpReplyParser::takeChunkLine(QByteArrayView line) {
    switch (m_chunkStep) {
    case ChunkStep::Size: {
        const qsizetype extension = line.indexOf(';');
        // Extensions after ';' are ignored: "1a;x=y" gives 26 bytes of data.
        m_remaining = number((extension < 0 ? line : line.first(extension)).toByteArray().trimmed(), 16);
        if (m_remaining < 0)
            break;
        // A zero size starts the trailer, which ends at an empty line.
        m_chunkStep = m_remaining == 0 ? ChunkStep::Trailer : ChunkStep::Data;
        return true;
    }
    case ChunkStep::DataEnd:
        if (!line.isEmpty())
            break;
        m_chunkStep = ChunkStep::Size;
        return true;
    case ChunkStep::Trailer:
        // Each trailer line counts with its newline against the head bound.
        m_trailerSize += line.size() + 1;
        if (m_trailerSize > maxHeadSize)
            break;
        if (line.isEmpty())
            m_state = State::Complete;
        return true;
    case ChunkStep::Data:
        return true;
    }
    breakOff(QStringLiteral("The reply's chunk framing is not valid"));
    return false;
}

void HttpReplyParser::breakOff(const QString& why) {
    m_state = State::Broken;
    m_failure = why;
    // m_pending is dropped, since nothing more is read once Broken.
    m_pending.clear();
}
