#pragma once

#include "platform/NetworkAccess.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class HttpExchange;
class QNetworkReply;

// What to send: method, URL and body; no header fields. Every exchange ends: one that has not
// ended `deadlineSeconds` after its start (on the layer's clock) fails, however its bytes trickle
// in, and so does one whose reply body grows beyond `maxReplySize`, as a reply cut off would.
struct URLRequest {
    URLRequest(QUrl url, QByteArray method = "GET", QByteArray body = {})
        : url(std::move(url)), method(std::move(method)), body(std::move(body)) {}

    QUrl url;
    QByteArray method;
    QByteArray body;
    double deadlineSeconds = NetworkAccess::deadlineSeconds;
    qint64 maxReplySize = NetworkAccess::maxReplySize;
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
// thread's QNetworkAccessManager. Only transport failures (no route, host not found, refused,
// lost, the deadline, a reply too large) fail; every HTTP status delivers its body. No callback
// runs inside start(): a request that fails at once (no socket to be had) fails from the event loop.
// The delegate must outlive the exchange or destroy this connection first.
class URLConnection : public QObject, private URLConnectionDelegate {
    Q_OBJECT
public:
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    ~URLConnection() override;

    void start();

private:
    void startOnManager();
    void finished();
    void stopTransport();
    void fail(const QString& error);

    void connectionDidReceiveData(const QByteArray& chunk) override;
    void connectionDidFinishLoading(int statusCode) override;
    void connectionDidFailWithError(const QString& error) override;

    URLRequest m_request;
    URLConnectionDelegate* m_delegate;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<HttpExchange> m_exchange;
    QTimer m_deadline;
    qint64 m_received = 0;
    bool m_starting = false;
};
