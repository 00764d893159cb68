#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

class QTcpServer;
class QTcpSocket;

// One request as a loopback web service received it. Header names are lower case.
struct WebRequest {
    QString method;
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// A small HTTP/1.1 service on 127.0.0.1 (a free port) that answers each path with the reply set
// for it, 404 otherwise, and records every request. Stands in for web services in tests.
class LoopbackWebService : public QObject {
    Q_OBJECT
public:
    LoopbackWebService();
    ~LoopbackWebService() override;

    QUrl baseURL() const; // http://127.0.0.1:PORT

    void setReply(const QString& path, int status, const QByteArray& body);

    QList<WebRequest> requests() const { return m_requests; }
    QList<WebRequest> requestsTo(const QString& path) const;

signals:
    void requestReceived(const WebRequest& request);

private:
    struct Reply {
        int status = 200;
        QByteArray body;
    };

    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const WebRequest& request);

    QTcpServer* m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QMap<QString, Reply> m_replies;
    QList<WebRequest> m_requests;
};
