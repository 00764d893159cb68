#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A server on 127.0.0.1 (a free port) that answers each request, once its head has arrived, with
// the bytes it was given, as they stand, and then closes the connection unless told to hold it.
// For replies no well-behaved web service sends.
class RawReplyServer : public QObject {
    Q_OBJECT
public:
    explicit RawReplyServer(QByteArray reply, bool closeAfterReply = true);

    QUrl url(const QString& path = QStringLiteral("/")) const;
    // What the last request's bytes were, up to the end of its head.
    QByteArray lastRequestHead() const { return m_lastHead; }

signals:
    void requestReceived();

private:
    void readFrom(QTcpSocket* socket);

    QTcpServer* m_server;
    QByteArray m_reply;
    bool m_closeAfterReply;
    QByteArray m_lastHead;
};
