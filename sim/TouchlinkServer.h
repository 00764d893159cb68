#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

// The bridge's touchlink line interface on a loopback address: every full line a client
// sends is recorded, and each one is answered with the configured lines (or none), after
// which the server may close the connection. Bridges listen on one fixed port, so tests
// give each server an address of its own in 127.0.0.0/8 rather than share 127.0.0.1.
class TouchlinkServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 30000;
    static QByteArray successLine();
    static QByteArray failureLine();

    explicit TouchlinkServer(QObject* parent = nullptr);

    bool listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = defaultPort);
    quint16 port() const;
    QHostAddress address() const;

    // Lines sent, in order, in answer to each command line; an empty list never answers.
    void setReplyLines(const QList<QByteArray>& lines);
    // Closes the connection on receiving a command, after any reply lines.
    void setClosesAfterCommand(bool closes);

    QList<QByteArray> commandsReceived() const;

signals:
    void commandReceived(const QByteArray& line);
    void clientDisconnected();

private:
    void onNewConnection();
    void answer(QTcpSocket* client);

    QTcpServer m_server;
    QList<QByteArray> m_replyLines{successLine()};
    bool m_closesAfterCommand = false;
    QList<QByteArray> m_commands;
};
