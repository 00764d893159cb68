/*
 * Serves HTTP/1.1 on a free loopback port. Each accepted socket gets a byte buffer in m_buffers.
 * readFrom appends incoming data and waits for a whole head plus the Content-Length body. It then
 * parses the head with parseHead, records the request, emits requestReceived and hands the request
 * to answer. answer looks up the reply by path and closes the connection. A socket's buffer is
 * dropped when it disconnects.
 */
#include "LoopbackWebService.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

struct Head {
    WebRequest request;
    qsizetype contentLength = 0;
};

// Splits on '\n' only, so each line keeps its '\r' until it is trimmed. Lines with no name before
// a colon are skipped, and a repeated header keeps its last value.
Head parseHead(const QByteArray& text) {
    Head head;
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    head.request.method = QString::fromLatin1(requestLine.value(0));
    const QUrl target(QString::fromUtf8(requestLine.value(1)));
    head.request.path = target.path();
    head.request.query = QUrlQuery(target);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        head.request.headers.insert(name, value);
        // A negative or unparsable Content-Length counts as 0, so the request is taken with no
        // body.
        if (name == "content-length")
            head.contentLength = std::max<qsizetype>(0, value.toLongLong());
    }
    return head;
}

} // namespace

LoopbackWebService::LoopbackWebService() : m_server(new QTcpServer(this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Loops because one signal may stand for several pending connections.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_buffers.insert(socket, QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

LoopbackWebService::~LoopbackWebService() = default;

QUrl LoopbackWebService::baseURL() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

void LoopbackWebService::setReply(const QString& path, int status, const QByteArray& body) {
    m_replies.insert(path, Reply{status, body});
}

QList<WebRequest> LoopbackWebService::requestsTo(const QString& path) const {
    QList<WebRequest> matching;
    for (const WebRequest& request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void LoopbackWebService::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Without the blank line that ends the head, the request is not complete yet and the data
    // stays buffered.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Head head = parseHead(buffer.left(headEnd));
    const qsizetype bodyStart = headEnd + 4;
    // For example, if the head ends at 100 the body starts at 104, and with Content-Length 10 the
    // buffer needs at least 114 bytes before the request is taken.
    if (buffer.size() - bodyStart < head.contentLength)
        return;
    head.request.body = buffer.mid(bodyStart, head.contentLength);
    // Drops the bytes of the request just taken from the front of the buffer.
    buffer.remove(0, bodyStart + head.contentLength);
    m_requests.append(head.request);
    emit requestReceived(head.request);
    answer(socket, head.request);
}

void LoopbackWebService::answer(QTcpSocket* socket, const WebRequest& request) {
    // The match is on the exact path with the query left out; a path with no reply set gets 404
    // and a JSON error body.
    const Reply reply = m_replies.value(request.path, Reply{404, R"({"error":"not found"})"});
    // The reason phrase is always "Status", whatever the code.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}
