#include "sim/SimBridge.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

struct ParsedHead {
    QString method;
    QString path;
    qsizetype contentLength = 0;
};

// The request line and Content-Length of a head that ends before `headEnd`.
ParsedHead parseHead(const QByteArray& head) {
    ParsedHead parsed;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    parsed.method = QString::fromLatin1(requestLine.value(0));
    const QByteArray target = requestLine.value(1);
    parsed.path = QString::fromUtf8(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            parsed.contentLength = std::max<qsizetype>(0, line.mid(colon + 1).trimmed().toLongLong());
    }
    return parsed;
}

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

SimBridge::SimBridge(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    linkButton_.setSingleShot(true);
    connect(server_, &QTcpServer::newConnection, this, &SimBridge::acceptConnections);
}

SimBridge::~SimBridge() = default;

bool SimBridge::listen(quint16 port) {
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 SimBridge::port() const {
    return server_->serverPort();
}

QString SimBridge::hostWithPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void SimBridge::setFault(SimFault fault) {
    fault_ = fault;
}

void SimBridge::setReplyDelay(int milliseconds) {
    replyDelay_ = milliseconds;
}

void SimBridge::setReplyOverride(const QString& method, const QString& path, int status, const QByteArray& body) {
    overrides_.append(Override{method, path, Reply{status, "application/json", body}});
}

void SimBridge::clearReplyOverrides() {
    overrides_.clear();
}

QList<SimRequest> SimBridge::requests() const {
    return requests_;
}

void SimBridge::clearRequests() {
    requests_.clear();
}

void SimBridge::acceptConnections() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        buffers_.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void SimBridge::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const ParsedHead head = parseHead(buffer.left(headEnd));
        const qsizetype bodyStart = headEnd + 4;
        if (buffer.size() - bodyStart < head.contentLength)
            return;
        SimRequest request{head.method, head.path, buffer.mid(bodyStart, head.contentLength), QJsonValue()};
        buffer.remove(0, bodyStart + head.contentLength);
        const QJsonDocument parsed = QJsonDocument::fromJson(request.rawBody);
        request.body = parsed.isObject()  ? QJsonValue(parsed.object())
                       : parsed.isArray() ? QJsonValue(parsed.array())
                                          : QJsonValue(QJsonValue::Undefined);
        requests_.append(request);
        emit requestReceived(request);
        handle(socket, request);
    }
}

void SimBridge::handle(QTcpSocket* socket, const SimRequest& request) {
    if (fault_ == SimFault::Drop)
        return;
    if (fault_ == SimFault::CloseAtOnce) {
        socket->disconnectFromHost();
        return;
    }
    Reply reply = route(request);
    for (const Override& candidate : overrides_) {
        if (candidate.method == request.method && candidate.path == request.path)
            reply = candidate.reply;
    }
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(replyDelay_, this, [this, target, reply] {
        if (target)
            send(target, reply);
    });
}

void SimBridge::send(QTcpSocket* socket, const Reply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (fault_ == SimFault::CloseMidReply) {
        socket->write(head + "\r\n" + reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + "Connection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}

SimBridge::Reply SimBridge::json(const QJsonValue& value, int status) {
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return Reply{status, "application/json", document.toJson(QJsonDocument::Compact)};
}

QJsonObject SimBridge::errorEntry(int type, const QString& address, const QString& description) {
    return QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("type"), type},
                                                             {QStringLiteral("address"), address},
                                                             {QStringLiteral("description"), description}}}};
}
