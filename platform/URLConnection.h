#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class HttpExchange;
class QNetworkReply;

// What to send: method, URL and body; no header fields and no time-out of its own.
struct URLRequest {
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
};

// Receives the callbacks of one exchange: body chunks in arrival order, then exactly one of
// finish or fail. A finished exchange may carry any HTTP status; it comes with the finish.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveData(const QByteArray& chunk) = 0;
    virtual void connectionDidFinishLoading(int statusCode) = 0;
    virtual void connectionDidFailWithError(const QString& error) = 0;
};

// One HTTP exchange: plain http on a socket of our own (HttpExchange), anything else over the
// thread's QNetworkAccessManager. Only transport failures (no route,
// host not found, refused, lost, the transport's time-out) fail; every HTTP status delivers its body.
// The delegate must outlive the exchange or destroy this connection first.
class URLConnection : public QObject {
public:
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    ~URLConnection() override;

    void start();

private:
    void startOnManager();
    void finished();

    URLRequest m_request;
    URLConnectionDelegate* m_delegate;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<HttpExchange> m_exchange;
};
