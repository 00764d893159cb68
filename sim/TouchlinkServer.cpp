#include "sim/TouchlinkServer.h"

#include <QTcpSocket>

QByteArray TouchlinkServer::successLine() {
    return "[Link,Touchlink,success,NwkAddr=0x5a1e,pan=0x1f2a]\n";
}

QByteArray TouchlinkServer::failureLine() {
    return "[Link,Touchlink,failed,no lamp in range]\n";
}

TouchlinkServer::TouchlinkServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &TouchlinkServer::onNewConnection);
}

bool TouchlinkServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

quint16 TouchlinkServer::port() const {
    return server_.serverPort();
}

void TouchlinkServer::setReplyLines(const QList<QByteArray>& lines) {
    replyLines_ = lines;
}

void TouchlinkServer::setClosesAfterCommand(bool closes) {
    closesAfterCommand_ = closes;
}

QList<QByteArray> TouchlinkServer::commandsReceived() const {
    return commands_;
}

void TouchlinkServer::onNewConnection() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        connect(client, &QTcpSocket::readyRead, this, [this, client] { answer(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            client->deleteLater();
            emit clientDisconnected();
        });
    }
}

void TouchlinkServer::answer(QTcpSocket* client) {
    while (client->canReadLine()) {
        const QByteArray line = client->readLine();
        commands_.append(line);
        emit commandReceived(line);
        for (const QByteArray& reply : replyLines_)
            client->write(reply);
        if (closesAfterCommand_) {
            client->disconnectFromHost();
            return;
        }
    }
}
