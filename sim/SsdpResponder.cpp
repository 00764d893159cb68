#include "sim/SsdpResponder.h"

#include <QNetworkDatagram>

QByteArray SsdpResponder::answerWithLocation(const QString& location) {
    return "HTTP/1.1 200 OK\r\n"
           "CACHE-CONTROL: max-age=100\r\n"
           "EXT:\r\n"
           "LOCATION: " +
           location.toUtf8() +
           "\r\n"
           "SERVER: Linux/3.14.0 UPnP/1.0 IpBridge/1.41.0\r\n"
           "ST: upnp:rootdevice\r\n"
           "USN: uuid:2f402f80-da50-11e1-9b23-001788000001::upnp:rootdevice\r\n"
           "\r\n";
}

SsdpResponder::SsdpResponder(QObject* parent) : QObject(parent) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &SsdpResponder::onReadyRead);
}

bool SsdpResponder::listen(quint16 port) {
    return m_socket.bind(QHostAddress::LocalHost, port);
}

quint16 SsdpResponder::port() const {
    return m_socket.localPort();
}

void SsdpResponder::setLocation(const QString& location, int times) {
    m_answers.clear();
    for (int i = 0; i < times; ++i)
        m_answers.append(answerWithLocation(location));
}

void SsdpResponder::setAnswers(const QList<QByteArray>& datagrams) {
    m_answers = datagrams;
}

QList<QByteArray> SsdpResponder::searchesReceived() const {
    return m_searches;
}

void SsdpResponder::onReadyRead() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram search = m_socket.receiveDatagram();
        if (!search.data().startsWith("M-SEARCH "))
            continue;
        m_searches.append(search.data());
        emit searchReceived(search.data());
        for (const QByteArray& answer : m_answers)
            m_socket.writeDatagram(answer, search.senderAddress(), quint16(search.senderPort()));
    }
}
