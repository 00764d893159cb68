// Reading HTTP/1 replies whole and byte by byte: framing, interim replies and malformed input.
#include "platform/HttpReplyParser.h"

#include <QtTest>

using State = HttpReplyParser::State;
// Registering State lets it serve as a QTest column type.
Q_DECLARE_METATYPE(HttpReplyParser::State)

class TestHttpReplyParser : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void replyToHeadHasNoBody();
};

// Each row gives the bytes of a reply, whether the peer closes after them, the expected state and
// status, and the body bytes delivered so far.
void TestHttpReplyParser::reads_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("peerCloses");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("Content-Length") << ok + "Content-Length: 5\r\n\r\nhello" << false << State::Complete << 200
                                    << QByteArray("hello");
    // Reading stops at Content-Length, so the trailing EXTRA is never delivered as body.
    QTest::newRow("bytes after the reply are not body")
        << ok + "Content-Length: 2\r\n\r\nhiEXTRA" << false << State::Complete << 200 << QByteArray("hi");
    // When the peer closes before the ten promised bytes arrive, the five already delivered stay
    // delivered and the state is Broken.
    QTest::newRow("cut short before its Content-Length")
        << ok + "Content-Length: 10\r\n\r\nhello" << true << State::Broken << 200 << QByteArray("hello");
    QTest::newRow("empty body") << ok + "Content-Length: 0\r\n\r\n" << false << State::Complete << 200 << QByteArray();
    QTest::newRow("error status keeps its body") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n[]")
                                                 << false << State::Complete << 404 << QByteArray("[]");
    // With neither Content-Length nor chunked coding, the body runs until the peer closes. Closing
    // completes it, while a reply still open stays in Body (next row).
    QTest::newRow("no Content-Length: read to the close")
        << ok + "\r\nuntil the end" << true << State::Complete << 200 << QByteArray("until the end");
    QTest::newRow("no Content-Length, still open")
        << ok + "\r\nso far" << false << State::Body << 200 << QByteArray("so far");
    // Chunk sizes are hexadecimal. The ;name=x extension is skipped, and so is the X-Sum trailer
    // after the zero-size chunk.
    QTest::newRow("chunked with extension and trailer")
        << ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;name=x\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n"
        << false << State::Complete << 200 << QByteArray("hello world");
    // Chunked as the last coding wins over Content-Length 3, and its name matches in any case.
    // Size A is ten bytes.
    QTest::newRow("chunked after another coding, Content-Length ignored")
        << ok + "Content-Length: 3\r\nTransfer-Encoding: identity, Chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n"
        << false << State::Complete << 200 << QByteArray("0123456789");
    QTest::newRow("chunked, cut short") << ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel" << true << State::Broken
                                        << 200 << QByteArray("hel");
    QTest::newRow("chunked, no last chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n"
                                            << true << State::Broken << 200 << QByteArray("hi");
    QTest::newRow("chunked, size not hexadecimal") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhi\r\n"
                                                   << false << State::Broken << 200 << QByteArray();
    // Sixteen hex digits are rejected as too large before any data is delivered.
    QTest::newRow("chunked, size too large") << ok + "Transfer-Encoding: chunked\r\n\r\n1000000000000000\r\n"
                                             << false << State::Broken << 200 << QByteArray();
    // Only the two bytes the size allows are delivered; the extra bytes before the line end make
    // the reply Broken.
    QTest::newRow("chunked, data longer than its size")
        << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nhiya\r\n0\r\n\r\n"
        << false << State::Broken << 200 << QByteArray("hi");
    // Any other last transfer coding also ignores Content-Length, so all three bytes are read
    // until the close.
    QTest::newRow("other transfer coding: read to the close")
        << ok + "Transfer-Encoding: gzip\r\nContent-Length: 1\r\n\r\nabc" << true << State::Complete << 200
        << QByteArray("abc");
    // The 100 interim reply is skipped, and status and body come from the final reply.
    QTest::newRow("interim reply passed over")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + ok + "Content-Length: 2\r\n\r\n{}" << false << State::Complete
        << 200 << QByteArray("{}");
    // A 204 reply is complete right after its head, without a Content-Length or a close.
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << State::Complete << 204
                                << QByteArray();
    // Bare line feeds are accepted as line ends, as are HTTP/1.0 and a status line with no reason
    // phrase.
    QTest::newRow("bare line feeds, no reason phrase")
        << QByteArray("HTTP/1.0 500\nContent-Length: 1\n\nx") << false << State::Complete << 500 << QByteArray("x");
    // A head longer than maxHeadSize fails before it is accepted, so the status stays 0.
    QTest::newRow("header too large") << ok + "X-Padding: " + QByteArray(HttpReplyParser::maxHeadSize, 'a') +
                                             "\r\n\r\n{}"
                                      << false << State::Broken << 0 << QByteArray();
    const QByteArray lengthTwo = ok + "Content-Length: 2\r\n";
    // "X-Padding: " is 11 bytes and its CRLF is 2, making 13. The status line, Content-Length line
    // and padding line then total exactly maxHeadSize bytes, with only the closing blank line
    // beyond. That passes, while one byte more (next row) fails.
    const QByteArray paddingAtTheBound =
        "X-Padding: " + QByteArray(HttpReplyParser::maxHeadSize - lengthTwo.size() - 13, 'a') + "\r\n";
    QTest::newRow("header exactly at the bound, blank line split")
        << lengthTwo + paddingAtTheBound + "\r\n{}" << false << State::Complete << 200 << QByteArray("{}");
    QTest::newRow("header a byte beyond the bound")
        << lengthTwo + "a" + paddingAtTheBound + "\r\n{}" << false << State::Broken << 0 << QByteArray();
    // A head that never ends also fails once it passes the bound, instead of waiting for more
    // bytes.
    QTest::newRow("header without an end, too large")
        << ok + "X-Padding: " + QByteArray(HttpReplyParser::maxHeadSize, 'a') << false << State::Broken << 0
        << QByteArray();
    // A chunk-size line longer than maxChunkLineSize fails before any of its data is delivered.
    QTest::newRow("chunk line too long") << ok + "Transfer-Encoding: chunked\r\n\r\n1;" +
                                                QByteArray(HttpReplyParser::maxChunkLineSize, 'a')
                                         << false << State::Broken << 200 << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << State::Broken << 0 << QByteArray();
    // Only HTTP/1.0 and HTTP/1.1 are accepted; 1.2 and 2 are Broken.
    QTest::newRow("HTTP/1.2") << QByteArray("HTTP/1.2 200 OK\r\nContent-Length: 0\r\n\r\n") << false << State::Broken
                              << 0 << QByteArray();
    QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200\r\nContent-Length: 0\r\n\r\n") << false << State::Broken << 0
                            << QByteArray();
    // 599 is the highest status accepted; 600, 999 and a two-digit status are Broken.
    QTest::newRow("status 599") << QByteArray("HTTP/1.1 599 Odd\r\nContent-Length: 1\r\n\r\nx") << false
                                << State::Complete << 599 << QByteArray("x");
    QTest::newRow("status 600") << QByteArray("HTTP/1.1 600 Odd\r\nContent-Length: 1\r\n\r\nx") << false
                                << State::Broken << 0 << QByteArray();
    QTest::newRow("status 999") << QByteArray("HTTP/1.1 999\r\n\r\n") << false << State::Broken << 0 << QByteArray();
    QTest::newRow("status not three digits")
        << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false << State::Broken << 0 << QByteArray();
    // A negative length is refused, and no body is delivered.
    QTest::newRow("Content-Length not a number")
        << ok + "Content-Length: -5\r\n\r\nhello" << false << State::Broken << 200 << QByteArray();
    // Two Content-Length headers that disagree make the reply Broken.
    QTest::newRow("Content-Length twice, differing")
        << ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nabc" << false << State::Broken << 200 << QByteArray();
    // A close before any byte, or in the middle of the head, leaves no status.
    QTest::newRow("closed at once") << QByteArray() << true << State::Broken << 0 << QByteArray();
    QTest::newRow("closed within the head")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-") << true << State::Broken << 0 << QByteArray();
}

void TestHttpReplyParser::reads() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, peerCloses);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // Every row runs twice, once in a single feed and once a byte at a time, so the result must
    // not depend on how the bytes are split.
    for (const qsizetype chunk : {reply.size(), qsizetype(1)}) {
        HttpReplyParser parser;
        QByteArray received;
        for (qsizetype at = 0; at < reply.size(); at += chunk)
            parser.feed(QByteArrayView(reply).sliced(at, std::min(chunk, reply.size() - at)), &received);
        if (peerCloses)
            parser.peerClosed();
        const QByteArray how = chunk == 1 ? "byte by byte" : "whole";
        // On a mismatch, the message names the split and the parser's failure text.
        QVERIFY2(parser.state() == state, (how + ": " + parser.failure().toUtf8()).constData());
        QCOMPARE(parser.statusCode(), status);
        QCOMPARE(received, body);
        // The failure text is non-empty exactly when the state is Broken.
        QCOMPARE(parser.failure().isEmpty(), state != State::Broken);
    }
}

void TestHttpReplyParser::replyToHeadHasNoBody() {
    // Constructed with true, the parser treats the reply as one to HEAD: Content-Length 512 is
    // ignored and the reply is complete once its head ends.
    HttpReplyParser parser(true);
    QByteArray received;
    parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 512\r\n\r\n", &received);
    QVERIFY(parser.state() == State::Complete);
    QVERIFY(received.isEmpty());
}

QTEST_GUILESS_MAIN(TestHttpReplyParser)
#include "tst_httpreplyparser.moc"
