/*
 * Checks AsyncSocket and AsyncUdpSocket against local servers: TouchlinkServer answers lines over
 * TCP and SsdpResponder answers datagrams. Each delegate owns a socket built with itself and acts
 * in its callbacks. LineReader writes "hello" on connecting and asks for the next line after each
 * one read. DatagramCollector keeps every datagram and may drop its socket mid-callback. Tests
 * then wait, with QTRY or signal spies, on what the delegates recorded.
 */
#include "platform/AsyncSocket.h"
#include "platform/AsyncUdpSocket.h"
#include "sim/SsdpResponder.h"
#include "sim/TouchlinkServer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Sends one line once connected and then keeps reading lines, recording what arrives.
class LineReader : public AsyncSocketDelegate {
public:
    std::unique_ptr<AsyncSocket> socket = std::make_unique<AsyncSocket>(this);
    double readTimeout = 5;
    int connections = 0;
    QList<QByteArray> lines;
    // True only while readDataToData runs; a read completing then latches readCompletedInsideCall,
    // exposing synchronous delivery.
    bool insideReadCall = false;
    bool readCompletedInsideCall = false;

    void socketDidConnectToHost(AsyncSocket* s, const QString&, quint16) override {
        ++connections;
        s->writeData("hello\n", -1);
        requestLine();
    }
    void socketDidReadData(AsyncSocket*, const QByteArray& data, long) override {
        readCompletedInsideCall = readCompletedInsideCall || insideReadCall;
        lines.append(data);
        requestLine();
    }
    void requestLine() {
        insideReadCall = true;
        socket->readDataToData("\n", readTimeout, -1);
        insideReadCall = false;
    }
};

class DatagramCollector : public AsyncUdpSocketDelegate {
public:
    std::unique_ptr<AsyncUdpSocket> socket = std::make_unique<AsyncUdpSocket>(this);
    QList<QByteArray> datagrams;
    bool closeOnFirst = false;

    void udpSocketDidReceiveData(AsyncUdpSocket*, const QByteArray& data, const QHostAddress&, quint16) override {
        datagrams.append(data);
        // Destroys the socket inside its own callback; the test expects no later datagram
        // recorded.
        if (closeOnFirst)
            socket.reset();
    }
};

} // namespace

class TestAsyncSocket : public QObject {
    Q_OBJECT
private slots:
    void linesArriveOnePerReadAndNeverInsideTheCall() {
        TouchlinkServer server;
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        // "three" ends only with the last chunk, so each read must return exactly one line,
        // separator included.
        server.setReplyLines({"one\n", "two\nthree", "\n"});
        LineReader reader;
        QString error;
        QVERIFY(reader.socket->connectToHost("127.0.0.1", server.port(), 5, &error));
        QTRY_COMPARE(reader.lines, (QList<QByteArray>{"one\n", "two\n", "three\n"}));
        QCOMPARE(server.commandsReceived(), QList<QByteArray>{"hello\n"});
        QVERIFY(!reader.readCompletedInsideCall);
    }

    void emptyHostIsRefusedAtOnce() {
        LineReader reader;
        QString error;
        QVERIFY(!reader.socket->connectToHost("", 30000, 5, &error));
        QVERIFY(!error.isEmpty());
    }

    void readTimeOutClosesTheConnectionWithoutReport() {
        TouchlinkServer server;
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        server.setReplyLines({});
        QSignalSpy closed(&server, &TouchlinkServer::clientDisconnected);
        LineReader reader;
        // With no replies, the 0.2-second read timeout makes the socket close, seen by the server,
        // and no line is read.
        reader.readTimeout = 0.2;
        QString error;
        QVERIFY(reader.socket->connectToHost("127.0.0.1", server.port(), 5, &error));
        QVERIFY(closed.wait(5000));
        QCOMPARE(reader.connections, 1);
        QVERIFY(reader.lines.isEmpty());
    }

    void answersToADatagramSentToANamedHostArrive() {
        SsdpResponder responder;
        QVERIFY(responder.listen());
        responder.setAnswers({"first", "second"});
        DatagramCollector collector;
        QString error;
        QVERIFY(collector.socket->bindToPort(0, &error));
        QVERIFY(collector.socket->beginReceiving(&error));
        // Addressed by name rather than address, so "localhost" must be resolved before sending.
        collector.socket->sendData("M-SEARCH * HTTP/1.1\r\n\r\n", "localhost", responder.port(), 0);
        QTRY_COMPARE(collector.datagrams, (QList<QByteArray>{"first", "second"}));
    }

    void closingInsideTheCallbackStopsFurtherDatagrams() {
        SsdpResponder responder;
        QVERIFY(responder.listen());
        responder.setAnswers({"first", "second"});
        QSignalSpy searched(&responder, &SsdpResponder::searchReceived);
        DatagramCollector collector;
        collector.closeOnFirst = true;
        QString error;
        QVERIFY(collector.socket->bindToPort(0, &error));
        QVERIFY(collector.socket->beginReceiving(&error));
        collector.socket->sendData("M-SEARCH * HTTP/1.1\r\n\r\n", "127.0.0.1", responder.port(), 0);
        // One datagram kept and one search seen: closing in the callback stopped the second answer
        // being recorded.
        QTRY_COMPARE(collector.datagrams.size(), 1);
        QCOMPARE(searched.size(), 1);
    }
};

QTEST_MAIN(TestAsyncSocket)
#include "tst_asyncsocket.moc"
