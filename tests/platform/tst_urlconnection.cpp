// When a request counts as handed to the network: its bytes are out, or it ended without that.
// How replies a server frames oddly, cuts short, trickles or makes too long end, and that the
// proxy policy still decides.
#include "platform/RequestHandover.h"
#include "platform/Timer.h"
#include "platform/URLConnection.h"
#include "support/LoopbackAddresses.h"
#include "support/RawReplyServer.h"
#include "support/TricklingServer.h"

#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Counts how the exchange ended and keeps what came. Both the finish and the failure callback bump
// ended, so 1 proves exactly one ending and 2 would show a connection that ended twice. status
// stays 0 and error stays empty unless their own callback ran.
class Recorder : public URLConnectionDelegate {
public:
    void connectionDidReceiveData(const QByteArray& chunk) override { body += chunk; }
    void connectionDidFinishLoading(int statusCode) override {
        ++ended;
        status = statusCode;
    }
    void connectionDidFailWithError(const QString& text) override {
        ++ended;
        error = text;
    }
    int ended = 0;
    QByteArray body;
    int status = 0;
    QString error;
};

// Lets its connection go on the first chunk, as a delegate that has heard enough may.
class DropsOnFirstChunk : public Recorder {
public:
    // Destroys the connection from inside its own data callback. The chunk is recorded first, so
    // the test can see that data arrived even though nothing may follow it.
    void connectionDidReceiveData(const QByteArray& chunk) override {
        Recorder::connectionDidReceiveData(chunk);
        connection.reset();
    }
    // Owned by the delegate so it can drop it. The test fills it after the delegate exists,
    // because the connection needs the delegate's address.
    std::unique_ptr<URLConnection> connection;
};

// Sends every request, whatever its host, to an HTTP proxy at `proxyPort` on loopback.
class EverythingProxied : public QNetworkProxyFactory {
public:
    explicit EverythingProxied(quint16 proxyPort) : m_port(proxyPort) {}
    // The query is ignored, so even loopback URLs would be sent to the proxy.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port)};
    }

private:
    quint16 m_port;
};

// While it lives, every request goes to the proxy at `url`'s port, over Qt's manager.
class ProxiedThrough {
public:
    explicit ProxiedThrough(const QUrl& url) {
        // Qt takes ownership of an installed application proxy factory. Passing nullptr in the
        // destructor restores Qt's default lookup, so one test's proxy does not reach the next.
        QNetworkProxyFactory::setApplicationProxyFactory(new EverythingProxied(quint16(url.port())));
    }
    ~ProxiedThrough() { QNetworkProxyFactory::setApplicationProxyFactory(nullptr); }
};

// The reserved .invalid domain never resolves, so any answer for this URL shows that the proxy
// carried it.
const QUrl offLoopback(QStringLiteral("http://bridge.invalid/api/x"));

// What has reached `server` so far, read without running the event loop, so nothing can be sent
// meanwhile.
QByteArray receivedAlready(QTcpServer& server) {
    // Polls with a zero timeout. A connection may already wait in the queue; otherwise one
    // non-blocking check is made. An empty array means the client has not connected yet.
    if (!server.hasPendingConnections() && !server.waitForNewConnection(0))
        return QByteArray();
    QTcpSocket* socket = server.nextPendingConnection();
    // waitForReadyRead(0) pulls in whatever bytes the socket already holds without blocking, and
    // readAll returns them.
    socket->waitForReadyRead(0);
    return socket->readAll();
}

} // namespace

class TestURLConnection : public QObject {
    Q_OBJECT
private slots:
    // A test that speeds up the layer's clock would otherwise leave it fast, and the next test's
    // timeouts would fire 600 times early.
    void cleanup() { Clock::setSpeedFactor(1); }
    void handedOverOnceWritten_data();
    void handedOverOnceWritten();
    void failedRequestIsHandedOver();
    void nothingUnderWayRunsAtOnce();
    void goneContextRunsNothing();
    void replies_data();
    void replies();
    void destroyedByItsDelegateMidReply();
    void proxyPolicyDecidesOffLoopback();
    void everyExchangeEnds_data();
    void everyExchangeEnds();
    void replySizeIsBounded_data();
    void replySizeIsBounded();
};

void TestURLConnection::handedOverOnceWritten_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    // The PUT body is 12 bytes. Both the request line and this body must be on the wire by the
    // time the handover callback runs.
    QTest::newRow("switch-off write") << QByteArray("PUT") << QByteArray(R"({"on":false})");
    QTest::newRow("read") << QByteArray("GET") << QByteArray();
}

// The server never answers: only the request having left can end the wait.
void TestURLConnection::handedOverOnceWritten() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Recorder recorder;
    URLConnection connection(
        URLRequest{QUrl(QStringLiteral("http://127.0.0.1:%1/api/x/lights/1/state").arg(server.serverPort())), method,
                   body},
        &recorder);
    connection.start();

    QObject context;
    QByteArray atHandover;
    bool handedOver = false;
    RequestHandover::whenHandedOver(&context, [&] {
        handedOver = true;
        atHandover = receivedAlready(server);
    });
    // With a request under way the callback is deferred, unlike nothingUnderWayRunsAtOnce, where
    // it runs inside the call.
    QVERIFY(!handedOver);
    QTRY_VERIFY(handedOver);
    // The snapshot was taken inside the callback, so these checks show that the head and the whole
    // body had reached the server before the callback ran.
    QVERIFY2(atHandover.startsWith(method + " /api/x/lights/1/state HTTP/1.1\r\n"), atHandover.constData());
    QVERIFY(atHandover.endsWith("\r\n\r\n" + body));
    // Handover came while the connection had neither finished nor failed.
    QCOMPARE(recorder.ended, 0);
}

void TestURLConnection::failedRequestIsHandedOver() {
    Recorder recorder;
    // Nothing can be written to a refused address, yet the failure itself must count as the
    // handover.
    URLConnection connection(URLRequest{QUrl("http://" + refusedLoopbackHost() + "/"), "PUT", "{}"}, &recorder);
    connection.start();
    QObject context;
    int handovers = 0;
    RequestHandover::whenHandedOver(&context, [&] { ++handovers; });
    QTRY_COMPARE(recorder.ended, 1);
    // The ending happened, and the callback still ran only once.
    QCOMPARE(handovers, 1);
}

void TestURLConnection::nothingUnderWayRunsAtOnce() {
    QObject context;
    bool ran = false;
    RequestHandover::whenHandedOver(&context, [&] { ran = true; });
    // With no request under way, the callback runs before whenHandedOver returns.
    QVERIFY(ran);
}

void TestURLConnection::goneContextRunsNothing() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Recorder recorder;
    URLConnection connection(
        URLRequest{QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), "PUT", "{}"}, &recorder);
    connection.start();
    bool goneRan = false;
    {
        QObject gone;
        // This context is destroyed before the request goes out, so its callback must be dropped
        // rather than run.
        RequestHandover::whenHandedOver(&gone, [&] { goneRan = true; });
    }
    // Both wait for the same request, so once the second has run the first would have.
    QObject living;
    bool livingRan = false;
    RequestHandover::whenHandedOver(&living, [&] { livingRan = true; });
    QTRY_VERIFY(livingRan);
    QVERIFY(!goneRan);
}

void TestURLConnection::replies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closeAfterReply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    // Chunk sizes are hex: 3 bytes "[1," and then 2 bytes "2]". The 0 chunk then ends the body at
    // "[1,2]".
    QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\n[1,\r\n2\r\n2]\r\n0\r\n\r\n"
                             << true << false << 200 << QByteArray("[1,2]");
    // Content-Length promises 100 bytes, but only 9 arrive before the close. The partial body is
    // still delivered, and the exchange fails with status 0.
    QTest::newRow("cut short before its Content-Length")
        << ok + "Content-Length: 100\r\n\r\n{\"lights\"" << true << true << 0 << QByteArray("{\"lights\"");
    // A 100000-byte header line makes the head too large, so the connection fails without passing
    // any body on.
    QTest::newRow("header too large") << ok + "X-Padding: " + QByteArray(100000, 'a') + "\r\n\r\n{}" << true << true
                                      << 0 << QByteArray();
    // With neither Content-Length nor chunking the body runs to the close, so here the close means
    // success.
    QTest::newRow("no Content-Length, read to the close")
        << ok + "\r\n{\"a\":1}" << true << false << 200 << QByteArray("{\"a\":1}");
    QTest::newRow("server closes at once") << QByteArray() << true << true << 0 << QByteArray();
    // A 503 is still a finished exchange: its status and body are reported, and no error is.
    QTest::newRow("server error keeps its body")
        << QByteArray("HTTP/1.1 503 Busy\r\nContent-Length: 2\r\n\r\n[]") << true << false << 503 << QByteArray("[]");
    // closeAfterReply is false, so the ending must come from Content-Length 2, not from the server
    // closing.
    QTest::newRow("complete reply, connection held open")
        << ok + "Content-Length: 2\r\n\r\n{}" << false << false << 200 << QByteArray("{}");
}

void TestURLConnection::replies() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, closeAfterReply);
    QFETCH(bool, fails);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    RawReplyServer server(reply, closeAfterReply);
    Recorder recorder;
    URLConnection connection(URLRequest{server.url(QStringLiteral("/api/x?y=1")), "PUT", R"({"on":true})"}, &recorder);
    connection.start();
    QTRY_COMPARE(recorder.ended, 1);
    // An empty error text means the exchange finished rather than failed.
    QCOMPARE(recorder.error.isEmpty(), !fails);
    QCOMPARE(recorder.status, status);
    QCOMPARE(recorder.body, body);
    const QByteArray head = server.lastRequestHead();
    QVERIFY2(head.startsWith("PUT /api/x?y=1 HTTP/1.1\r\n"), head.constData());
    QVERIFY(head.contains("\r\nHost: " + server.url().authority().toLatin1() + "\r\n"));
    // The body {"on":true} is 11 bytes, so this checks the length header the layer adds.
    QVERIFY(head.contains("\r\nContent-Length: 11\r\n"));
}

void TestURLConnection::destroyedByItsDelegateMidReply() {
    RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n[{}]");
    DropsOnFirstChunk recorder;
    recorder.connection = std::make_unique<URLConnection>(URLRequest{server.url(), "GET", {}}, &recorder);
    recorder.connection->start();
    // The connection is gone after its first chunk, so the test needs the four-byte body to arrive
    // as that one chunk.
    QTRY_COMPARE(recorder.body, QByteArray("[{}]"));
    // The reply was complete with that chunk: a connection that went on would finish it here.
    QCOMPARE(recorder.ended, 0);
}

// Off loopback the application's proxy factory decides, as tests and the fuzz harness rely on to
// keep requests on the machine; the host here is never looked up.
void TestURLConnection::proxyPolicyDecidesOffLoopback() {
    RawReplyServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    Recorder recorder;
    {
        // The factory is installed only for this scope, and the connection is destroyed inside it,
        // before the factory is removed.
        const ProxiedThrough proxied(proxy.url());
        URLConnection connection(URLRequest{offLoopback, "GET", {}}, &recorder);
        connection.start();
        QTRY_COMPARE(recorder.ended, 1);
    }
    QCOMPARE(recorder.status, 200);
    // A request through an HTTP proxy names the full URL in its request line, so this shows that
    // the proxy, not a direct connection, carried it.
    QVERIFY2(proxy.lastRequestHead().startsWith("GET http://bridge.invalid/api/x HTTP/1.1\r\n"),
             proxy.lastRequestHead().constData());
}

void TestURLConnection::everyExchangeEnds_data() {
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<QByteArray>("drip");
    QTest::addColumn<bool>("proxied");
    const QByteArray longBody = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    // Across the rows the server either never speaks, grows a body or a header by one byte at a
    // time, or repeats interim 100 Continue replies forever. None of them ever completes a reply.
    QTest::newRow("silent server") << QByteArray() << QByteArray() << false;
    QTest::newRow("body trickling a byte at a time") << longBody << QByteArray("x") << false;
    QTest::newRow("header trickling in") << QByteArray("HTTP/1.1 200 OK\r\nX-Slow: ") << QByteArray("a") << false;
    QTest::newRow("stream of 100 Continue") << QByteArray() << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << false;
    QTest::newRow("silent proxy") << QByteArray() << QByteArray() << true;
    QTest::newRow("body trickling through a proxy") << longBody << QByteArray("x") << true;
}

// The server sends something every 10 ms and never finishes; 60 s of the layer's clock are 0.1 s.
void TestURLConnection::everyExchangeEnds() {
    QFETCH(QByteArray, opening);
    QFETCH(QByteArray, drip);
    QFETCH(bool, proxied);
    TricklingServer server(opening, drip);
    std::optional<ProxiedThrough> proxy;
    if (proxied)
        proxy.emplace(server.url());
    Clock::setSpeedFactor(600);
    Recorder recorder;
    URLConnection connection(URLRequest(proxied ? offLoopback : server.url()), &recorder);
    connection.start();
    // At this clock speed, the 10 s real-time bound lies far beyond any layer deadline.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.ended, 1, 10000);
    // The ending must be a failure, since no row ever completes a reply.
    QVERIFY(!recorder.error.isEmpty());
    // More than two drips shows that the server kept sending until the end, so the connection gave
    // up despite traffic rather than because of silence.
    if (!drip.isEmpty())
        QVERIFY(server.drips() > 2);
}

void TestURLConnection::replySizeIsBounded_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<bool>("proxied");
    QTest::addColumn<bool>("fails");
    // Builds a complete reply whose body is exactly size bytes of 'x'.
    const auto withLength = [](qint64 size) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n" + QByteArray(size, 'x');
    };
    const qint64 mebibyte = 1024 * 1024;
    QTest::newRow("at its bound") << withLength(1000) << qint64(1000) << false << false;
    // One byte past the bound fails in each framing: a declared length, a body read to the close,
    // or chunks of 500 and 501 bytes (hex 1f4 and 1f5) that only pass the bound together.
    QTest::newRow("a byte beyond") << withLength(1001) << qint64(1000) << false << true;
    QTest::newRow("beyond, read to the close")
        << "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1001, 'x') << qint64(1000) << false << true;
    QTest::newRow("beyond, in chunks") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1f4\r\n" +
                                              QByteArray(500, 'x') + "\r\n1f5\r\n" + QByteArray(501, 'x') +
                                              "\r\n0\r\n\r\n"
                                       << qint64(1000) << false << true;
    // A bound of -1 keeps the request's default, which these two rows show to be 1048576 bytes.
    QTest::newRow("a mebibyte by default") << withLength(mebibyte) << qint64(-1) << false << false;
    QTest::newRow("beyond a mebibyte by default") << withLength(mebibyte + 1) << qint64(-1) << false << true;
    QTest::newRow("through a proxy, at its bound") << withLength(1000) << qint64(1000) << true << false;
    QTest::newRow("through a proxy, beyond") << withLength(5000) << qint64(1000) << true << true;
}

void TestURLConnection::replySizeIsBounded() {
    QFETCH(QByteArray, reply);
    QFETCH(qint64, bound);
    QFETCH(bool, proxied);
    QFETCH(bool, fails);
    RawReplyServer server(reply);
    std::optional<ProxiedThrough> proxy;
    if (proxied)
        proxy.emplace(server.url());
    URLRequest request(proxied ? offLoopback : server.url());
    // Only a non-negative bound replaces the default.
    if (bound >= 0)
        request.maxReplySize = bound;
    Recorder recorder;
    URLConnection connection(request, &recorder);
    connection.start();
    QTRY_COMPARE(recorder.ended, 1);
    QCOMPARE(!recorder.error.isEmpty(), fails);
    // Even when the reply fails, the delegate is never given more than the bound.
    QVERIFY(recorder.body.size() <= request.maxReplySize);
    if (!fails)
        QCOMPARE(recorder.body.size(), reply.size() - reply.indexOf("\r\n\r\n") - 4);
}

QTEST_GUILESS_MAIN(TestURLConnection)
#include "tst_urlconnection.moc"
