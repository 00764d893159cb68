// When a request counts as handed to the network: its bytes are out, or it ended without that.
#include "platform/RequestHandover.h"
#include "platform/URLConnection.h"
#include "support/LoopbackAddresses.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

class Recorder : public URLConnectionDelegate {
public:
    void connectionDidReceiveData(const QByteArray&) override {}
    void connectionDidFinishLoading(int) override { ++ended; }
    void connectionDidFailWithError(const QString&) override { ++ended; }
    int ended = 0;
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

QTEST_GUILESS_MAIN(URLConnectionTest)
#include "tst_urlconnection.moc"
