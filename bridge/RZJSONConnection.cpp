/*
 * Runs one HTTP exchange through a URLConnection that calls back into this object as its delegate.
 * The body is collected chunk by chunk. On finish it is either parsed into the root object or
 * handed raw to the completion. A static list holds each started connection, so the connection
 * outlives its callers until it finishes or fails. At that point it is removed and announces the
 * end on ExchangeEndings with the request method.
 */
#include "bridge/RZJSONConnection.h"

#include "bridge/ExchangeEndings.h"
#include "platform/LoneSurrogates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QList<std::shared_ptr<RZJSONConnection>>& runningConnections() {
    static QList<std::shared_ptr<RZJSONConnection>> connections;
    return connections;
}

} // namespace

// Lone surrogates are replaced before parsing. A document is accepted only when it parses without
// error and its root is an object or an array.
std::optional<QJsonValue> parsedReplyBody(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonWithoutLoneSurrogates(body), &error);
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray()))
        return std::nullopt;
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

RZJSONConnection::RZJSONConnection(const URLRequest& request) : m_request(request) {}

std::shared_ptr<RZJSONConnection> RZJSONConnection::initWithRequest(const URLRequest& request) {
    return std::make_shared<RZJSONConnection>(request);
}

const QList<std::shared_ptr<RZJSONConnection>>& RZJSONConnection::activeConnections() {
    return runningConnections();
}

void RZJSONConnection::start() {
    // Clearing the buffer keeps bytes from an earlier run out of the new body.
    m_container.clear();
    // shared_from_this requires the object to be owned by a shared_ptr, as initWithRequest does.
    // Adding it here keeps it alive when the caller drops its reference right after start().
    runningConnections().append(shared_from_this());
    // Deleted from the event loop: the platform connection may still be inside its own callback
    // when this connection lets it go.
    m_internalConnection = std::shared_ptr<URLConnection>(new URLConnection(m_request, this),
                                                          [](URLConnection* connection) { connection->deleteLater(); });
    m_internalConnection->start();
}

void RZJSONConnection::connectionDidReceiveData(const QByteArray& chunk) {
    m_container.append(chunk);
}

void RZJSONConnection::connectionDidFinishLoading(int statusCode) {
    // This reference is held across the callbacks because leaveActiveConnections drops the list's
    // reference. Without it the object could be destroyed while this method still runs.
    const auto self = shared_from_this();
    if (m_jsonRootObject) {
        // The root object reads the body whatever the status is; judging the status is left to it.
        m_jsonRootObject->readFromJSONReply(parsedReplyBody(m_container), statusCode);
        if (m_completionBlock)
            m_completionBlock(m_jsonRootObject, std::nullopt);
    } else if (m_completionBlock) {
        m_completionBlock(m_container, std::nullopt);
    }
    leaveActiveConnections();
}

void RZJSONConnection::connectionDidFailWithError(const QString& error) {
    const auto self = shared_from_this();
    // Any partial body that had arrived is discarded, and the completion receives no bytes.
    m_container.clear();
    if (m_completionBlock)
        m_completionBlock(std::monostate{}, error);
    leaveActiveConnections();
}

void RZJSONConnection::leaveActiveConnections() {
    runningConnections().removeOne(shared_from_this());
    // The deleter only schedules deletion, so a URLConnection that is still inside the callback
    // that led here survives until control returns to the event loop.
    m_internalConnection.reset();
    emit ExchangeEndings::shared().exchangeEnded(m_request.method);
}
