#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads one HTTP/1.x reply as its bytes arrive: the status line and header fields (bounded in
// size), then a body framed by Content-Length, by chunked transfer coding, or by the close of the
// connection. Interim 1xx replies are passed over. Bytes after the reply are ignored.
class HttpReplyParser {
public:
    enum class State { Head, Body, Complete, Broken };

    // No body follows a reply to HEAD, whatever its header fields say.
    explicit HttpReplyParser(bool bodyless = false) : m_bodyless(bodyless) {}

    // Consumes `bytes`; the body bytes among them are appended to `body`.
    void feed(QByteArrayView bytes, QByteArray* body);
    // The peer closed the connection: a body read to the close is complete, anything else broke off.
    void peerClosed();

    State state() const { return m_state; }
    int statusCode() const { return m_statusCode; }
    // Why the reply is Broken.
    QString failure() const { return m_failure; }

    static constexpr qsizetype maxHeadSize = 64 * 1024;
    static constexpr qsizetype maxChunkLineSize = 4 * 1024;

private:
    enum class Framing { Length, Chunked, ToClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    bool takeHead(QByteArrayView head);
    bool takeStatusLine(QByteArrayView line);
    bool takeField(QByteArrayView line);
    void beginBody();
    void readBody(QByteArrayView& bytes, QByteArray* body);
    void readChunked(QByteArrayView& bytes, QByteArray* body);
    bool takeChunkLine(QByteArrayView line);
    void breakOff(const QString& why);

    bool m_bodyless;
    State m_state = State::Head;
    QString m_failure;
    QByteArray m_pending;
    int m_statusCode = 0;
    Framing m_framing = Framing::ToClose;
    bool m_chunked = false;
    qint64 m_contentLength = -1;
    qint64 m_remaining = 0;
    qsizetype m_trailerSize = 0;
    ChunkStep m_chunkStep = ChunkStep::Size;
};
