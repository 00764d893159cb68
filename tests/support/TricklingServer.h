#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A server on 127.0.0.1 (a free port) that answers each request, once its head has arrived, with
// `opening`, and then with `drip` again and again, one every `intervalMilliseconds` of real time,
// for as long as the connection stays open: a peer that is never silent and never done.
class TricklingServer : public QObject {
    Q_OBJECT
public:
    TricklingServer(QByteArray opening, QByteArray drip, int intervalMilliseconds = 10);

    QUrl url(const QString& path = QStringLiteral("/")) const;
    QString hostWithPort() const;
    // Drips sent so far, over every connection.
    int drips() const { return m_drips; }

private:
    void answer(QTcpSocket* socket);
    void dripIntoEveryConnection();

    QTcpServer* m_server;
    QByteArray m_opening;
    QByteArray m_drip;
    QTimer m_timer;
    QList<QTcpSocket*> m_answered;
    int m_drips = 0;
};
