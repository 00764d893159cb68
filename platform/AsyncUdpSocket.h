#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <memory>

class QObject;
class QUdpSocket;
class AsyncUdpSocket;

// Receives each datagram on the GUI thread while the socket is receiving.
class AsyncUdpSocketDelegate {
public:
    virtual ~AsyncUdpSocketDelegate() = default;
    virtual void udpSocketDidReceiveData(AsyncUdpSocket* socket, const QByteArray& data, const QHostAddress& sender,
                                         quint16 senderPort) = 0;
};

// A UDP socket with bind / receive / send / close. It may send broadcasts from the start
// (Qt enables that on every UDP socket). The delegate is not owned and must outlive the
// socket. Operations that can fail return false and fill `error`; after `close` no
// callback arrives.
class AsyncUdpSocket {
public:
    explicit AsyncUdpSocket(AsyncUdpSocketDelegate* delegate);
    ~AsyncUdpSocket();
    AsyncUdpSocket(const AsyncUdpSocket&) = delete;
    AsyncUdpSocket& operator=(const AsyncUdpSocket&) = delete;

    // Port 0 lets the system choose a free port.
    bool bindToPort(quint16 port, QString* error);
    quint16 localPort() const;
    bool beginReceiving(QString* error);
    // Sends from the bound port; a host name is looked up first. Sends have no time-out.
    void sendData(const QByteArray& data, const QString& host, quint16 port, long tag);
    void close();

private:
    void deliverPendingDatagrams();

    AsyncUdpSocketDelegate* m_delegate;
    std::unique_ptr<QObject> m_context;
    QUdpSocket* m_udp;
    bool m_receiving = false;
};
