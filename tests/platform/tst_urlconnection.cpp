// When a request counts as handed to the network: its bytes are out, or it ended without that.
// How replies a server frames oddly or cuts short end, and that the proxy policy still decides.
#include "platform/RequestHandover.h"
#include "platform/URLConnection.h"
#include "support/LoopbackAddresses.h"
#include "support/RawReplyServer.h"

#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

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
    void connectionDidReceiveData(const QByteArray& chunk) override {
        Recorder::connectionDidReceiveData(chunk);
        connection.reset();
    }
    std::unique_ptr<URLConnection> connection;
};

// Sends every request, whatever its host, to an HTTP proxy at `proxyPort` on loopback.
class EverythingProxied : public QNetworkProxyFactory {
public:
    explicit EverythingProxied(quint16 proxyPort) : m_port(proxyPort) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port)};
    }

private:
    quint16 m_port;
};

// What has reached `server` so far, read without running the event loop, so nothing can be sent
// meanwhile.
QByteArray receivedAlready(QTcpServer& server) {
    if (!server.hasPendingConnections() && !server.waitForNewConnection(0))
        return QByteArray();
    QTcpSocket* socket = server.nextPendingConnection();
    socket->waitForReadyRead(0);
    return socket->readAll();
}

} // namespace

class URLConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void handedOverOnceWritten_data();
    void handedOverOnceWritten();
    void failedRequestIsHandedOver();
    void nothingUnderWayRunsAtOnce();
    void goneContextRunsNothing();
    void replies_data();
    void replies();
    void destroyedByItsDelegateMidReply();
    void proxyPolicyDecidesOffLoopback();
};

void URLConnectionTest::handedOverOnceWritten_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("switch-off write") << QByteArray("PUT") << QByteArray(R"({"on":false})");
    QTest::newRow("read") << QByteArray("GET") << QByteArray();
}

// The server never answers: only the request having left can end the wait.
void URLConnectionTest::handedOverOnceWritten() {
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
    QVERIFY(!handedOver);
    QTRY_VERIFY(handedOver);
    QVERIFY2(atHandover.startsWith(method + " /api/x/lights/1/state HTTP/1.1\r\n"), atHandover.constData());
    QVERIFY(atHandover.endsWith("\r\n\r\n" + body));
    QCOMPARE(recorder.ended, 0);
}

void URLConnectionTest::failedRequestIsHandedOver() {
    Recorder recorder;
    URLConnection connection(URLRequest{QUrl("http://" + refusedLoopbackHost() + "/"), "PUT", "{}"}, &recorder);
    connection.start();
    QObject context;
    int handovers = 0;
    RequestHandover::whenHandedOver(&context, [&] { ++handovers; });
    QTRY_COMPARE(recorder.ended, 1);
    QCOMPARE(handovers, 1);
}

void URLConnectionTest::nothingUnderWayRunsAtOnce() {
    QObject context;
    bool ran = false;
    RequestHandover::whenHandedOver(&context, [&] { ran = true; });
    QVERIFY(ran);
}

void URLConnectionTest::goneContextRunsNothing() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Recorder recorder;
    URLConnection connection(
        URLRequest{QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), "PUT", "{}"}, &recorder);
    connection.start();
    bool goneRan = false;
    {
        QObject gone;
        RequestHandover::whenHandedOver(&gone, [&] { goneRan = true; });
    }
    // Both wait for the same request, so once the second has run the first would have.
    QObject living;
    bool livingRan = false;
    RequestHandover::whenHandedOver(&living, [&] { livingRan = true; });
    QTRY_VERIFY(livingRan);
    QVERIFY(!goneRan);
}

void URLConnectionTest::replies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closeAfterReply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\n[1,\r\n2\r\n2]\r\n0\r\n\r\n"
                             << true << false << 200 << QByteArray("[1,2]");
    QTest::newRow("cut short before its Content-Length")
        << ok + "Content-Length: 100\r\n\r\n{\"lights\"" << true << true << 0 << QByteArray("{\"lights\"");
    QTest::newRow("header too large") << ok + "X-Padding: " + QByteArray(100000, 'a') + "\r\n\r\n{}" << true << true
                                      << 0 << QByteArray();
    QTest::newRow("no Content-Length, read to the close")
        << ok + "\r\n{\"a\":1}" << true << false << 200 << QByteArray("{\"a\":1}");
    QTest::newRow("server closes at once") << QByteArray() << true << true << 0 << QByteArray();
    QTest::newRow("server error keeps its body")
        << QByteArray("HTTP/1.1 503 Busy\r\nContent-Length: 2\r\n\r\n[]") << true << false << 503 << QByteArray("[]");
    QTest::newRow("complete reply, connection held open")
        << ok + "Content-Length: 2\r\n\r\n{}" << false << false << 200 << QByteArray("{}");
}

void URLConnectionTest::replies() {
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
    QCOMPARE(recorder.error.isEmpty(), !fails);
    QCOMPARE(recorder.status, status);
    QCOMPARE(recorder.body, body);
    const QByteArray head = server.lastRequestHead();
    QVERIFY2(head.startsWith("PUT /api/x?y=1 HTTP/1.1\r\n"), head.constData());
    QVERIFY(head.contains("\r\nHost: " + server.url().authority().toLatin1() + "\r\n"));
    QVERIFY(head.contains("\r\nContent-Length: 11\r\n"));
}

void URLConnectionTest::destroyedByItsDelegateMidReply() {
    RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n[{}]");
    DropsOnFirstChunk recorder;
    recorder.connection = std::make_unique<URLConnection>(URLRequest{server.url(), "GET", {}}, &recorder);
    recorder.connection->start();
    QTRY_COMPARE(recorder.body, QByteArray("[{}]"));
    // The reply was complete with that chunk: a connection that went on would finish it here.
    QCOMPARE(recorder.ended, 0);
}

// Off loopback the application's proxy factory decides, as tests and the fuzz harness rely on to
// keep requests on the machine; the host here is never looked up.
void URLConnectionTest::proxyPolicyDecidesOffLoopback() {
    RawReplyServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    QNetworkProxyFactory::setApplicationProxyFactory(new EverythingProxied(quint16(proxy.url().port())));
    Recorder recorder;
    URLConnection connection(URLRequest{QUrl(QStringLiteral("http://bridge.invalid/api/x")), "GET", {}}, &recorder);
    connection.start();
    QTRY_COMPARE(recorder.ended, 1);
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    QCOMPARE(recorder.status, 200);
    QVERIFY2(proxy.lastRequestHead().startsWith("GET http://bridge.invalid/api/x HTTP/1.1\r\n"),
             proxy.lastRequestHead().constData());
}

QTEST_GUILESS_MAIN(URLConnectionTest)
#include "tst_urlconnection.moc"
