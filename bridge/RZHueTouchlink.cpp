#include "bridge/RZHue.h"

#include "platform/AsyncSocket.h"
#include "platform/Timer.h"
#include "platform/Utf8.h"

#include <QUrl>

namespace {

constexpr quint16 touchlinkPort = 30000;
constexpr double connectTimeout = 5;
constexpr double lineTimeout = 5;
constexpr double overallTimeout = 10;
const char* const touchlinkCommand = "[Link,Touchlink]\n";
const char* const successMarker = "[Link,Touchlink,success";
const char* const failureMarker = "[Link,Touchlink,failed";

// Hosts may carry the port of the REST interface ("127.0.0.1:8080"); touchlink has its own.
QString hostWithoutPort(const QString& host) {
    QUrl authority;
    authority.setAuthority(host);
    return authority.isValid() && authority.port() != -1 ? authority.host() : host;
}

} // namespace

void RZHue::triggerTouchlinkWithCompletion(TouchlinkCompletion completion) {
    if (!completion)
        completion = [](bool, QString) {};
    m_socket = std::make_shared<AsyncSocket>(this);
    QString error;
    if (!m_socket->connectToHost(hostWithoutPort(host()), touchlinkPort, connectTimeout, &error)) {
        endTouchlink();
        completion(false, error);
        return;
    }
    m_touchLightCompletionBlock = std::move(completion);
    // The check belongs to this command: a later trigger on the same object has a socket of its own
    // and its own check.
    const std::weak_ptr<AsyncSocket> command = m_socket;
    dispatchAfter(overallTimeout, [self = shared_from_this(), command] {
        if (!self->m_socket || self->m_socket != command.lock())
            return;
        auto completion = std::move(self->m_touchLightCompletionBlock);
        completion(false, QStringLiteral("No response after 10 sec"));
        self->endTouchlink();
    });
}

void RZHue::socketDidConnectToHost(AsyncSocket* socket, const QString&, quint16) {
    socket->writeData(QByteArray(touchlinkCommand), -1);
    socket->readDataToData("\n", lineTimeout, -1);
}

void RZHue::socketDidReadData(AsyncSocket* socket, const QByteArray& data, long) {
    const QString line = decodedUtf8(data).value_or(QString());
    if (line.contains(QLatin1String(successMarker)) || line.contains(QLatin1String(failureMarker))) {
        auto completion = std::move(m_touchLightCompletionBlock);
        const bool success = line.contains(QLatin1String(successMarker));
        endTouchlink();
        completion(success, line);
        return;
    }
    socket->readDataToData("\n", lineTimeout, -1);
}

void RZHue::endTouchlink() {
    if (m_socket)
        m_socket->disconnect();
    m_socket.reset();
    m_touchLightCompletionBlock = nullptr;
}
