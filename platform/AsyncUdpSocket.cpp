#include "platform/AsyncUdpSocket.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

AsyncUdpSocket::AsyncUdpSocket(AsyncUdpSocketDelegate* delegate)
    : delegate_(delegate), context_(std::make_unique<QObject>()), udp_(new QUdpSocket) {
    QObject::connect(udp_, &QUdpSocket::readyRead, context_.get(), [this] { deliverPendingDatagrams(); });
}

AsyncUdpSocket::~AsyncUdpSocket() {
    context_.reset();
    udp_->abort();
    udp_->deleteLater();
}

bool AsyncUdpSocket::bindToPort(quint16 port, QString* error) {
    if (udp_->bind(QHostAddress::AnyIPv4, port))
        return true;
    *error = udp_->errorString();
    return false;
}

quint16 AsyncUdpSocket::localPort() const {
    return udp_->localPort();
}

bool AsyncUdpSocket::beginReceiving(QString* error) {
    if (udp_->state() != QAbstractSocket::BoundState) {
        *error = QStringLiteral("Cannot receive: the socket is not bound");
        return false;
    }
    receiving_ = true;
    // Datagrams that came in before receiving began are handed over too, but later.
    QMetaObject::invokeMethod(
        context_.get(), [this] { deliverPendingDatagrams(); }, Qt::QueuedConnection);
    return true;
}

bool AsyncUdpSocket::enableBroadcast(bool enabled, QString* error) {
    const qintptr descriptor = udp_->socketDescriptor();
    if (descriptor < 0) {
        *error = QStringLiteral("Cannot enable broadcast: the socket is not bound");
        return false;
    }
    const int value = enabled ? 1 : 0;
    if (::setsockopt(int(descriptor), SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0)
        return true;
    *error = QStringLiteral("Cannot enable broadcast: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    return false;
}

void AsyncUdpSocket::sendData(const QByteArray& data, const QString& host, quint16 port, long) {
    const QHostAddress address(host);
    if (!address.isNull()) {
        udp_->writeDatagram(data, address, port);
        return;
    }
    QHostInfo::lookupHost(host, context_.get(), [this, data, port](const QHostInfo& info) {
        if (!info.addresses().isEmpty())
            udp_->writeDatagram(data, info.addresses().constFirst(), port);
    });
}

void AsyncUdpSocket::close() {
    receiving_ = false;
    udp_->close();
}

void AsyncUdpSocket::deliverPendingDatagrams() {
    while (receiving_ && udp_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_->receiveDatagram();
        const QPointer<QObject> stillOpen(context_.get());
        delegate_->udpSocketDidReceiveData(this, datagram.data(), datagram.senderAddress(),
                                           quint16(datagram.senderPort()));
        if (!stillOpen)
            return;
    }
}
