#include "bridge/RZHueDiscover.h"

#include "bridge/DescriptionDocument.h"
#include "bridge/DiscoveryLogTime.h"
#include "bridge/RZHueNUPNP.h"
#include "bridge/RZJSONConnection.h"
#include "platform/TextForm.h"
#include "platform/Timer.h"
#include "platform/Utf8.h"

#include <QRegularExpression>

namespace {

// The search as UPnP lays it down: MAN quoted, ST bare. Strict responders ignore other forms.
QByteArray searchDatagram() {
    return "M-SEARCH * HTTP/1.1\r\n"
           "HOST: 239.255.255.250:1900\r\n"
           "MAN: \"ssdp:discover\"\r\n"
           "MX: 3\r\n"
           "ST: ssdp:all\r\n"
           "\r\n";
}

// UDP may drop a datagram, so the search goes out this often, a second apart.
constexpr int searchesSent = 3;
constexpr double secondsBetweenSearches = 1;

// The address goes into every later bridge URL, so it must be a host (with an optional port) and
// nothing that could add a path, a query or credentials.
bool namesAHost(const QString& address) {
    QUrl authority;
    authority.setAuthority(address, QUrl::StrictMode);
    return authority.isValid() && !authority.host().isEmpty() && authority.userInfo().isEmpty();
}

} // namespace

std::shared_ptr<RZHueDiscover> RZHueDiscover::initWithDelegate(std::shared_ptr<RZHueDiscoverDelegate> delegate) {
    return std::shared_ptr<RZHueDiscover>(new RZHueDiscover(std::move(delegate)));
}

RZHueDiscover::RZHueDiscover(std::shared_ptr<RZHueDiscoverDelegate> delegate)
    : m_delegate(std::move(delegate)), m_log(std::make_shared<QString>()) {}

void RZHueDiscover::discoverForDuration(int seconds, std::function<void(std::shared_ptr<QString>)> completion) {
    m_settings = DiscoverySettings::read();
    appendToLog(QStringLiteral("%1: Starting disovery\n"));
    requestWebDiscovery();
    dispatchAfter(seconds, [self = shared_from_this(), completion = std::move(completion)] {
        completion(self->m_log);
        self->stopDiscovery();
    });
}

void RZHueDiscover::stopDiscovery() {
    appendToLog(QStringLiteral("%1: Discovery stopped\n"));
    if (m_udpSocket)
        m_udpSocket->close();
    m_udpSocket.reset();
}

void RZHueDiscover::requestWebDiscovery() {
    auto record = RZHueNUPNP::init();
    // A service that never answers must leave the SSDP search time to run within the search.
    constexpr double webDiscoverySeconds = 5;
    URLRequest request(m_settings.webDiscoveryURL);
    request.deadlineSeconds = webDiscoverySeconds;
    auto connection = RZJSONConnection::initWithRequest(request);
    connection->setJsonRootObject(record);
    connection->setCompletionBlock(
        [self = shared_from_this(), record](const RZJSONResult&, const std::optional<QString>& error) {
            self->webDiscoveryAnswered(error ? nullptr : record);
        });
    appendToLog(QStringLiteral("%1: Making request to %2\n"), textForm(m_settings.webDiscoveryURL));
    connection->start();
}

void RZHueDiscover::webDiscoveryAnswered(const std::shared_ptr<RZHueNUPNP>& record) {
    if (record && namesAHost(record->hueIP())) {
        appendToLog(QStringLiteral("%1: Received Hue IP from web service: %2\n"), record->hueIP());
        m_foundHue = true;
        if (m_delegate)
            m_delegate->foundHueAt(record->hueIP(), m_log);
        return;
    }
    appendToLog(QStringLiteral("%1: Received response from web service, but no IP, starting SSDP discovery\n"));
    startSSDPDiscovery();
}

void RZHueDiscover::startSSDPDiscovery() {
    appendToLog(QStringLiteral("%1: Starting SSDP discovery\n"));
    m_udpSocket = createSocket();
    sendSearch(searchesSent);
}

// A search that was stopped sends no more.
void RZHueDiscover::sendSearch(int remaining) {
    if (!m_udpSocket || !m_settings.ssdpTarget)
        return;
    m_udpSocket->sendData(searchDatagram(), m_settings.ssdpTarget->host, m_settings.ssdpTarget->port, 0);
    if (remaining > 1)
        dispatchAfter(secondsBetweenSearches,
                      [self = shared_from_this(), remaining] { self->sendSearch(remaining - 1); });
}

std::unique_ptr<AsyncUdpSocket> RZHueDiscover::createSocket() {
    auto socket = std::make_unique<AsyncUdpSocket>(this);
    // The search works as far as it can; none of these failures is worth reporting. The socket may
    // broadcast without asking.
    QString ignored;
    socket->bindToPort(0, &ignored);
    socket->beginReceiving(&ignored);
    return socket;
}

void RZHueDiscover::udpSocketDidReceiveData(AsyncUdpSocket*, const QByteArray& data, const QHostAddress&, quint16) {
    const std::optional<QString> text = decodedUtf8(data);
    if (!text)
        return;
    appendToLog(QStringLiteral("%1: Received UDP data\n"));
    static const QRegularExpression descriptionURL(QStringLiteral("http:\\/\\/(.*?)description\\.xml"));
    const QRegularExpressionMatch match = descriptionURL.match(*text);
    if (!match.hasMatch())
        return;
    appendToLog(QStringLiteral("%1: Possibly found a Hue controller, verifying...\n"));
    searchForHueAt(QUrl(match.captured(0)));
}

void RZHueDiscover::searchForHueAt(const QUrl& url) {
    // Any device on the network may answer a search; a bridge's description is a few kilobytes.
    constexpr qint64 descriptionMaxSize = 64 * 1024;
    URLRequest request(url);
    request.maxReplySize = descriptionMaxSize;
    auto connection = RZJSONConnection::initWithRequest(request);
    connection->setCompletionBlock(
        [self = shared_from_this(), url](const RZJSONResult& result, const std::optional<QString>&) {
            const QByteArray* body = std::get_if<QByteArray>(&result);
            self->verificationAnswered(url, body ? std::optional<QByteArray>(*body) : std::nullopt);
        });
    appendToLog(QStringLiteral("%1: Searching for Hue controller at %2\n"), textForm(url));
    connection->start();
}

void RZHueDiscover::verificationAnswered(const QUrl& url, const std::optional<QByteArray>& body) {
    const std::optional<QString> text = body ? decodedUtf8(*body) : std::nullopt;
    if (!text || !describesHueBridge(*text)) {
        appendToLog(QStringLiteral("%1: Host %2 is not a Hue\n"), url.host());
        return;
    }
    const QString host = bridgeHostOf(url);
    appendToLog(QStringLiteral("%1: Found hue at %2!\n"), host);
    if (m_delegate && !m_foundHue) {
        m_delegate->foundHueAt(host, m_log);
        m_foundHue = true;
    }
}

void RZHueDiscover::appendToLog(const QString& format) {
    m_log->append(format.arg(discoveryLogTime()));
}

void RZHueDiscover::appendToLog(const QString& format, const QString& value) {
    m_log->append(format.arg(discoveryLogTime(), value));
}
