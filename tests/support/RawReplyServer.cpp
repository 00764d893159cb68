/*
 * Answers HTTP requests on a free loopback port with one fixed byte string, whatever was asked.
 * Each socket gathers its input in a dynamic "received" property. Once a head is complete, the
 * server keeps it in m_lastHead, emits requestReceived, writes the reply and closes the socket
 * when told to.
 */
#include "RawReplyServer.h"

#include <QTcpServer>
#include <QTcpSocket>

RawReplyServer::RawReplyServer(QByteArray reply, bool closeAfterReply)
    : m_server(new QTcpServer(this)), m_reply(std::move(reply)), m_closeAfterReply(closeAfterReply) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl RawReplyServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void RawReplyServer::readFrom(QTcpSocket* socket) {
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    // The "answered" property means each socket gets the reply once, whatever arrives after.
    if (headEnd < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // Keeps the head with its closing blank line; any body is not kept.
    m_lastHead = received.left(headEnd + 4);
    emit requestReceived();
    socket->write(m_reply);
    if (m_closeAfterReply)
        socket->disconnectFromHost();
}
