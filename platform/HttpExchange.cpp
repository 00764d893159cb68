/*
 * Runs one HTTP/1.1 request over a raw QTcpSocket. start builds the request bytes, connects, and
 * writes them once connected. readArrived feeds each batch of bytes to the reply parser and passes
 * decoded body bytes to the delegate. end, fail and peerClosed turn the parser's state or a socket
 * error into one final report, and m_ended blocks any second report. RequestHandover hears when
 * the exchange starts, and again once the request is fully written or the exchange ends.
 */
#include "platform/HttpExchange.h"

#include "platform/RequestHandover.h"

#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpSocket>

HttpExchange::HttpExchange(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_request(request), m_delegate(delegate), m_parser(request.method == "HEAD") {}

HttpExchange::~HttpExchange() {
    RequestHandover::handedOver(this);
    // The signals are disconnected first, so abort's signals reach no slot of this object while it
    // is being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        // Later: this may be destroyed from inside one of the socket's own signals.
        m_socket->deleteLater();
    }
}

bool HttpExchange::carries(const QUrl& url) {
    if (url.scheme() != QLatin1String("http") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    // Only a first proxy of NoProxy counts as direct; start then also sets the socket to use no
    // proxy.
    return !proxies.isEmpty() && proxies.first().type() == QNetworkProxy::NoProxy;
}

void HttpExchange::start() {
    const QByteArray bytes = requestBytes();
    // Counts down in written, and the request is handed over once every byte has gone out.
    m_unwritten = bytes.size();
    m_socket = new QTcpSocket;
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, [this, bytes] { m_socket->write(bytes); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpExchange::written);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpExchange::readArrived);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpExchange::socketFailed);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpExchange::peerClosed);
    RequestHandover::started(this);
    // port(80) supplies 80 when the URL names no port.
    m_socket->connectToHost(m_request.url.host(), quint16(m_request.url.port(80)));
}

QByteArray HttpExchange::requestBytes() const {
    QByteArray target = m_request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray head = m_request.method + ' ' + target + " HTTP/1.1\r\nHost: " +
                      m_request.url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    // A body, or any method other than GET or HEAD, gets a Content-Length, so an empty POST sends
    // 0.
    if (!m_request.body.isEmpty() || (m_request.method != "GET" && m_request.method != "HEAD"))
        head += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    return head + "Connection: close\r\n\r\n" + m_request.body;
}

void HttpExchange::written(qint64 bytes) {
    m_unwritten -= bytes;
    if (m_unwritten <= 0)
        RequestHandover::handedOver(this);
}

void HttpExchange::readArrived() {
    QByteArray body;
    m_parser.feed(m_socket->readAll(), &body);
    if (!body.isEmpty()) {
        const QPointer<HttpExchange> alive(this);
        m_delegate->connectionDidReceiveData(body);
        // The delegate may destroy this exchange, so no member is touched after that.
        if (!alive)
            return;
    }
    // end reports only once the parser is Complete or Broken; otherwise reading goes on.
    end();
}

void HttpExchange::socketFailed() {
    // A remote close also comes in as an error. It is handled like disconnected, because the close
    // may be what frames the reply.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        peerClosed();
    else
        fail(m_socket->errorString());
}

void HttpExchange::peerClosed() {
    if (m_ended)
        return;
    // What came before the close is read first; it may complete a reply framed by the close.
    if (m_socket->bytesAvailable() > 0) {
        const QPointer<HttpExchange> alive(this);
        readArrived();
        if (!alive || m_ended)
            return;
    }
    m_parser.peerClosed();
    end();
}

// Reports the outcome once the reply is complete or broken.
void HttpExchange::end() {
    if (m_ended)
        return;
    if (m_parser.state() == HttpReplyParser::State::Broken) {
        fail(m_parser.failure());
    } else if (m_parser.state() == HttpReplyParser::State::Complete) {
        closeSocket();
        m_delegate->connectionDidFinishLoading(m_parser.statusCode());
    }
}

void HttpExchange::fail(const QString& error) {
    if (m_ended)
        return;
    closeSocket();
    m_delegate->connectionDidFailWithError(error);
}

// Before the delegate hears the outcome, which may destroy this exchange.
void HttpExchange::closeSocket() {
    m_ended = true;
    m_socket->disconnect(this);
    m_socket->abort();
    RequestHandover::handedOver(this);
}
