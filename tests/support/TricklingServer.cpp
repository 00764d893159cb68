/*
 * Serves a loopback port that the system picks. Each connection's bytes gather until a request
 * head's blank line shows; then the opening is written once and the socket joins the answered
 * list. A timer writes the drip to every answered socket on each tick and counts each write. A
 * socket leaves the list when it disconnects, so later ticks skip it.
 */
#include "TricklingServer.h"

#include <QTcpServer>
#include <QTcpSocket>

TricklingServer::TricklingServer(QByteArray opening, QByteArray drip, int intervalMilliseconds)
    : m_server(new QTcpServer(this)), m_opening(std::move(opening)), m_drip(std::move(drip)) {
    // Port 0 asks for any free port; serverPort() reads the chosen one back for url and
    // hostWithPort.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_answered.removeAll(socket);
                socket->deleteLater();
            });
        }
    });
    m_timer.setInterval(intervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &TricklingServer::dripIntoEveryConnection);
    m_timer.start();
}

QUrl TricklingServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://%1%2").arg(hostWithPort(), path));
}

QString TricklingServer::hostWithPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

void TricklingServer::answer(QTcpSocket* socket) {
    // One read may hold only part of a head, so bytes gather in a socket property until \r\n\r\n
    // shows.
    const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    if (!received.contains("\r\n\r\n") || m_answered.contains(socket))
        return;
    m_answered.append(socket);
    socket->write(m_opening);
}

void TricklingServer::dripIntoEveryConnection() {
    if (m_drip.isEmpty())
        return;
    for (QTcpSocket* socket : std::as_const(m_answered)) {
        socket->write(m_drip);
        ++m_drips;
    }
}
