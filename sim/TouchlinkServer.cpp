/*
 * Serves a line-based touchlink interface over TCP, on loopback addresses only. Each accepted
 * client's readyRead goes to answer. answer records every complete line, signals it and writes
 * every configured reply line, and when set it disconnects after the first command. Disconnected
 * clients are deleted later and signalled. The reply list starts as the single success line.
 */
#include "sim/TouchlinkServer.h"

#include <QTcpSocket>

QByteArray TouchlinkServer::successLine() {
    return "[Link,Touchlink,success,NwkAddr=0x5a1e,pan=0x1f2a]\n";
}

QByteArray TouchlinkServer::failureLine() {
    return "[Link,Touchlink,failed,no lamp in range]\n";
}

TouchlinkServer::TouchlinkServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TouchlinkServer::onNewConnection);
}

bool TouchlinkServer::listen(const QHostAddress& address, quint16 port) {
    // Non-loopback addresses are refused before any bind is tried.
    return address.isLoopback() && m_server.listen(address, port);
}

quint16 TouchlinkServer::port() const {
    return m_server.serverPort();
}

QHostAddress TouchlinkServer::address() const {
    return m_server.serverAddress();
}

void TouchlinkServer::setReplyLines(const QList<QByteArray>& lines) {
    m_replyLines = lines;
}

void TouchlinkServer::setClosesAfterCommand(bool closes) {
    m_closesAfterCommand = closes;
}

QList<QByteArray> TouchlinkServer::commandsReceived() const {
    return m_commands;
}

void TouchlinkServer::onNewConnection() {
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        connect(client, &QTcpSocket::readyRead, this, [this, client] { answer(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            client->deleteLater();
            emit clientDisconnected();
        });
    }
}

void TouchlinkServer::answer(QTcpSocket* client) {
    // Only complete lines are handled; a partial line stays buffered until its newline arrives.
    while (client->canReadLine()) {
        const QByteArray line = client->readLine();
        m_commands.append(line);
        emit commandReceived(line);
        for (const QByteArray& reply : m_replyLines)
            client->write(reply);
        if (m_closesAfterCommand) {
            client->disconnectFromHost();
            // Returning stops this client's remaining buffered lines from being handled once the
            // close has begun.
            return;
        }
    }
}
