#pragma once

#include "platform/HttpReplyParser.h"
#include "platform/URLConnection.h"

#include <QObject>

class QTcpSocket;

// One plain-HTTP exchange on a socket of its own in this thread: the request goes out with
// "Connection: close", the reply is read as it arrives. Keeps URLConnection's rules: body chunks
// in arrival order, then exactly one of finish or fail, and only transport failures fail.
// Destroying it mid-exchange, also from inside a delegate callback, is safe; the delegate hears
// nothing more. How long it may take is the caller's to bound.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    HttpExchange(const URLRequest& request, URLConnectionDelegate* delegate);
    ~HttpExchange() override;

    // Whether `url` is one this exchange carries: plain http without user information, for a host
    // the application's proxy policy lets us reach directly. Everything else goes to Qt's manager.
    static bool carries(const QUrl& url);

    void start();

private:
    QByteArray requestBytes() const;
    void written(qint64 bytes);
    void readArrived();
    void socketFailed();
    void peerClosed();
    void end();
    void fail(const QString& error);
    void closeSocket();

    URLRequest m_request;
    URLConnectionDelegate* m_delegate;
    QTcpSocket* m_socket = nullptr;
    HttpReplyParser m_parser;
    qint64 m_unwritten = 0;
    bool m_ended = false;
};
