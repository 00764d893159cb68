/*
 * Wraps a QUdpSocket bound to an IPv4 port and passes each received datagram to the delegate, but
 * only between beginReceiving and close. Every handler and host lookup uses the owned m_context as
 * receiver, so destroying it stops all callbacks. deliverPendingDatagrams also watches that object
 * to notice when the delegate destroys the socket during a callback.
 */
#include "platform/AsyncUdpSocket.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>

AsyncUdpSocket::AsyncUdpSocket(AsyncUdpSocketDelegate* delegate)
    : m_delegate(delegate), m_context(std::make_unique<QObject>()), m_udp(new QUdpSocket) {
    QObject::connect(m_udp, &QUdpSocket::readyRead, m_context.get(), [this] { deliverPendingDatagrams(); });
}

AsyncUdpSocket::~AsyncUdpSocket() {
    m_context.reset();
    m_udp->abort();
    m_udp->deleteLater();
}

bool AsyncUdpSocket::bindToPort(quint16 port, QString* error) {
    if (m_udp->bind(QHostAddress::AnyIPv4, port))
        return true;
    *error = m_udp->errorString();
    return false;
}

quint16 AsyncUdpSocket::localPort() const {
    return m_udp->localPort();
}

bool AsyncUdpSocket::beginReceiving(QString* error) {
    // Receiving requires an earlier successful bindToPort.
    if (m_udp->state() != QAbstractSocket::BoundState) {
        *error = QStringLiteral("Cannot receive: the socket is not bound");
        return false;
    }
    m_receiving = true;
    // Datagrams that came in before receiving began are handed over too, but later.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { deliverPendingDatagrams(); }, Qt::QueuedConnection);
    return true;
}

void AsyncUdpSocket::sendData(const QByteArray& data, const QString& host, quint16 port, long) {
    // A literal address is sent at once; anything else is looked up, the first address found is
    // used, and a failed lookup drops the datagram without notice.
    const QHostAddress address(host);
    if (!address.isNull()) {
        m_udp->writeDatagram(data, address, port);
        return;
    }
    QHostInfo::lookupHost(host, m_context.get(), [this, data, port](const QHostInfo& info) {
        if (!info.addresses().isEmpty())
            m_udp->writeDatagram(data, info.addresses().constFirst(), port);
    });
}

void AsyncUdpSocket::close() {
    m_receiving = false;
    m_udp->close();
}

void AsyncUdpSocket::deliverPendingDatagrams() {
    // m_receiving is checked on each pass, so a close() made from inside the delegate stops
    // further delivery.
    while (m_receiving && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram();
        // If the delegate destroys this socket, the context dies and this guard turns null, so the
        // loop ends without touching freed members.
        const QPointer<QObject> stillOpen(m_context.get());
        m_delegate->udpSocketDidReceiveData(this, datagram.data(), datagram.senderAddress(),
                                            quint16(datagram.senderPort()));
        if (!stillOpen)
            return;
    }
}
