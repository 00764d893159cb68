#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QObject;
class QTcpSocket;
class QTimer;
class AsyncSocket;

// Receives the socket's reports on the GUI thread. Only a stood-up connection and a
// completed read are reported: a failed connection, a read time-out or a peer that
// closes simply leave the socket closed.
class AsyncSocketDelegate {
public:
    virtual ~AsyncSocketDelegate() = default;
    virtual void socketDidConnectToHost(AsyncSocket* socket, const QString& host, quint16 port) = 0;
    virtual void socketDidReadData(AsyncSocket* socket, const QByteArray& data, long tag) = 0;
};

// A TCP client socket with the connect / write / read-to-terminator / disconnect
// operations of an asynchronous socket. The delegate is not owned; it must outlive
// the socket (its owner usually holds the socket). The socket may be destroyed from
// inside a delegate callback.
class AsyncSocket {
public:
    explicit AsyncSocket(AsyncSocketDelegate* delegate);
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Starts a connection attempt. Returns false and fills `error` when the attempt is
    // refused at once (empty host, already connecting); the outcome comes later otherwise.
    bool connectToHost(const QString& host, quint16 port, double timeoutSeconds, QString* error);
    // Writes have no time-out; the bytes go out once the connection stands.
    void writeData(const QByteArray& data, long tag);
    // Reads up to and including `terminator` into a new buffer; gives up and closes
    // the socket when nothing completes within the time-out (negative: none).
    void readDataToData(const QByteArray& terminator, double timeoutSeconds, long tag);
    void disconnect();

private:
    struct Read {
        QByteArray terminator;
        long tag = 0;
    };

    void onConnected();
    void onBytesAvailable();
    void deliverCompletedRead();

    AsyncSocketDelegate* m_delegate;
    // Receiver of every connection we make; destroying it silences the socket at once.
    std::unique_ptr<QObject> m_context;
    QTcpSocket* m_tcp;
    QTimer* m_connectTimer;
    QTimer* m_readTimer;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_received;
    std::optional<Read> m_pendingRead;
};
