/*
 * Serves the simulated bridge over plain HTTP on the loopback address. acceptConnections gives
 * each new socket a byte buffer, readFrom appends what arrives, and takeRequest cuts complete
 * requests off the front of that buffer, one head plus Content-Length bytes at a time. Each
 * request is logged, announced through requestReceived and then passed to handle. handle applies
 * the current fault, picks the routed or overridden reply, records any error entries in it and
 * schedules send after the reply delay. send writes one response and then closes the connection.
 */
#include "sim/SimBridge.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Only the parts of a request head that routing needs; contentLength stays 0 when the head has no
// Content-Length line.
struct ParsedHead {
    QString method;
    QString path;
    qsizetype contentLength = 0;
};

// The request line and Content-Length of a head that ends before `headEnd`.
ParsedHead parseHead(const QByteArray& head) {
    ParsedHead parsed;
    // Lines are split on '\n' alone; the trailing '\r' of each is removed by the trimmed() calls
    // below.
    const QList<QByteArray> lines = head.split('\n');
    // The request line is "METHOD target VERSION". value() gives empty bytes when a part is
    // absent, so a malformed line yields an empty method or path instead of failing.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    parsed.method = QString::fromLatin1(requestLine.value(0));
    const QByteArray target = requestLine.value(1);
    // The path drops any query string: "/api/u/lights?x=1" becomes "/api/u/lights".
    parsed.path = QString::fromUtf8(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Header names match case-insensitively. A value that is not a number reads as 0, and a
        // negative one is clamped to 0, so takeRequest never waits for or cuts a negative body. If
        // the header repeats, the last one wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            parsed.contentLength = std::max<qsizetype>(0, line.mid(colon + 1).trimmed().toLongLong());
    }
    return parsed;
}

// Reason text for the status line; any status not listed, such as 201, goes out as "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

SimBridge::SimBridge(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    // Single-shot, so each start of the link-button timer runs out once.
    m_linkButton.setSingleShot(true);
    connect(m_server, &QTcpServer::newConnection, this, &SimBridge::acceptConnections);
}

SimBridge::~SimBridge() = default;

// Binds to the loopback interface only. With port 0 the system chooses a port, and port() then
// reports it; port() gives 0 while not listening.
bool SimBridge::listen(quint16 port) {
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 SimBridge::port() const {
    return m_server->serverPort();
}

QString SimBridge::hostWithPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void SimBridge::setFault(SimFault fault) {
    m_fault = fault;
}

void SimBridge::setReplyDelay(int milliseconds) {
    m_replyDelay = milliseconds;
}

// Overrides accumulate, and handle checks all of them in order, so when several match a request
// the one added last wins. An overridden reply is always sent as application/json.
void SimBridge::setReplyOverride(const QString& method, const QString& path, int status, const QByteArray& body) {
    m_overrides.append(Override{method, path, Reply{status, "application/json", body}});
}

void SimBridge::clearReplyOverrides() {
    m_overrides.clear();
}

QList<SimRequest> SimBridge::requests() const {
    return m_requests;
}

QList<QJsonObject> SimBridge::errorsAnswered() const {
    return m_errorsAnswered;
}

// Empties both the request log and the error log, so errorsAnswered() counts from this point.
void SimBridge::clearRequests() {
    m_requests.clear();
    m_errorsAnswered.clear();
}

// Drains every pending connection, since one newConnection signal may stand for several. readFrom
// and takeRequest look up the buffer entry made here, and the disconnected handler removes it.
// deleteLater keeps the socket pointer valid until control returns to the event loop.
void SimBridge::acceptConnections() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void SimBridge::readFrom(QTcpSocket* socket) {
    const auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    // Data may arrive in pieces or hold several requests. The loop below takes every complete one
    // the buffer now holds and leaves a partial one for the next readyRead.
    buffer.value() += socket->readAll();
    // Handling a request may close the connection, whose disconnected handler drops the buffer at
    // once, so each request is taken from the buffer as it stands then.
    while (std::optional<SimRequest> request = takeRequest(socket)) {
        // The request is logged before it is handled, so it shows in requests() even under the
        // Drop fault.
        m_requests.append(*request);
        emit requestReceived(*request);
        handle(socket, *request);
    }
}

std::optional<SimRequest> SimBridge::takeRequest(QTcpSocket* socket) {
    const auto found = m_buffers.find(socket);
    if (found == m_buffers.end())
        return std::nullopt;
    QByteArray& buffer = found.value();
    // Nothing is taken until the blank line ending the head has arrived, and then not until
    // Content-Length body bytes follow it.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const ParsedHead head = parseHead(buffer.left(headEnd));
    const qsizetype bodyStart = headEnd + 4;
    // Example: the head ends at offset 40, so the body starts at 44; with Content-Length 10 the
    // request is complete once the buffer holds 54 bytes. Those 54 bytes are then removed, leaving
    // any following request at the front.
    if (buffer.size() - bodyStart < head.contentLength)
        return std::nullopt;
    SimRequest request{head.method, head.path, buffer.mid(bodyStart, head.contentLength), QJsonValue()};
    buffer.remove(0, bodyStart + head.contentLength);
    const QJsonDocument parsed = QJsonDocument::fromJson(request.rawBody);
    // Only an object or an array counts as a body. An empty body, a bare scalar or invalid JSON
    // becomes Undefined, which the lamp, config and schedule handlers answer with error 2.
    request.body = parsed.isObject()  ? QJsonValue(parsed.object())
                   : parsed.isArray() ? QJsonValue(parsed.array())
                                      : QJsonValue(QJsonValue::Undefined);
    return request;
}

void SimBridge::handle(QTcpSocket* socket, const SimRequest& request) {
    // Drop leaves the request unanswered and the socket open. CloseAtOnce closes without writing,
    // which may remove the buffer at once, as readFrom allows for.
    if (m_fault == SimFault::Drop)
        return;
    if (m_fault == SimFault::CloseAtOnce) {
        socket->disconnectFromHost();
        return;
    }
    // route runs even when an override then replaces its reply, so any lamp or schedule change
    // that route makes still takes effect.
    Reply reply = route(request);
    for (const Override& candidate : m_overrides) {
        if (candidate.method == request.method && candidate.path == request.path)
            reply = candidate.reply;
    }
    // Error entries are recorded when the reply is chosen, not when it is written, so they stay
    // recorded even if the socket goes away during the delay. A body that is not a JSON array,
    // such as the description XML or override garbage, yields an empty array and records nothing.
    for (const QJsonValue& entry : QJsonDocument::fromJson(reply.body).array()) {
        if (entry.toObject().contains(QStringLiteral("error")))
            m_errorsAnswered.append(entry.toObject().value(QStringLiteral("error")).toObject());
    }
    // The guarded pointer turns null if the socket is deleted before the timer fires, and then
    // nothing is written. Even with a zero delay the reply goes out from the event loop, after
    // readFrom has returned.
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(m_replyDelay, this, [this, target, reply] {
        if (target)
            send(target, reply);
    });
}

void SimBridge::send(QTcpSocket* socket, const Reply& reply) {
    // Example: status 404 with body "not found" gives "HTTP/1.1 404 Not Found", then the content
    // type and "Content-Length: 9".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // The fault is read again at send time, so changing it during the delay still takes effect.
    // The head announces the full length, but only half the body is written by integer division: a
    // 9-byte body sends 4 bytes. flush pushes them out before the close.
    if (m_fault == SimFault::CloseMidReply) {
        socket->write(head + "\r\n" + reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    // disconnectFromHost closes only after pending data has been written, so the whole reply still
    // reaches the client.
    socket->write(head + "Connection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}

// A value that is neither an array nor an object, including Undefined, is written as an empty
// object "{}".
SimBridge::Reply SimBridge::json(const QJsonValue& value, int status) {
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return Reply{status, "application/json", document.toJson(QJsonDocument::Compact)};
}

// The error entry shape is {"error": {"type", "address", "description"}}; handle finds these
// entries by their "error" key.
QJsonObject SimBridge::errorEntry(int type, const QString& address, const QString& description) {
    return QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("type"), type},
                                                             {QStringLiteral("address"), address},
                                                             {QStringLiteral("description"), description}}}};
}
