#pragma once

#include "bridge/DiscoverySettings.h"
#include "platform/AsyncUdpSocket.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class RZHueNUPNP;

class RZHueDiscoverDelegate {
public:
    virtual ~RZHueDiscoverDelegate() = default;
    // `log` is the discoverer's own log, which keeps growing after the call.
    virtual void foundHueAt(const QString& host, const std::shared_ptr<QString>& log) = 0;
};

// Finds a bridge: first through the vendor's web discovery service, then, when that
// names none, by an SSDP search whose answers are verified through their description
// documents. One discoverer serves one run.
class RZHueDiscover : public std::enable_shared_from_this<RZHueDiscover>, public AsyncUdpSocketDelegate {
public:
    static std::shared_ptr<RZHueDiscover> initWithDelegate(std::shared_ptr<RZHueDiscoverDelegate> delegate);

    // Returns at once; `completion` runs once, `seconds` from now, whatever happened meanwhile.
    void discoverForDuration(int seconds, std::function<void(std::shared_ptr<QString> log)> completion);
    void stopDiscovery();

    std::shared_ptr<RZHueDiscoverDelegate> delegate() const { return m_delegate; }
    AsyncUdpSocket* udpSocket() const { return m_udpSocket.get(); }
    bool foundHue() const { return m_foundHue; }
    std::shared_ptr<QString> log() const { return m_log; }

    void udpSocketDidReceiveData(AsyncUdpSocket* socket, const QByteArray& data, const QHostAddress& sender,
                                 quint16 senderPort) override;

private:
    explicit RZHueDiscover(std::shared_ptr<RZHueDiscoverDelegate> delegate);

    void requestWebDiscovery();
    void webDiscoveryAnswered(const std::shared_ptr<RZHueNUPNP>& record);
    void startSSDPDiscovery();
    void sendSearch(int remaining);
    std::unique_ptr<AsyncUdpSocket> createSocket();
    void searchForHueAt(const QUrl& url);
    void verificationAnswered(const QUrl& url, const std::optional<QByteArray>& body);
    void appendToLog(const QString& format);
    void appendToLog(const QString& format, const QString& value);

    std::shared_ptr<RZHueDiscoverDelegate> m_delegate;
    std::unique_ptr<AsyncUdpSocket> m_udpSocket;
    bool m_foundHue = false;
    std::shared_ptr<QString> m_log;
    DiscoverySettings m_settings;
};
