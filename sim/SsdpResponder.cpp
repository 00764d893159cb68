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
    connect(&socket_, &QUdpSocket::readyRead, this, &SsdpResponder::onReadyRead);
}

bool SsdpResponder::listen(quint16 port) {
    return socket_.bind(QHostAddress::LocalHost, port);
}

quint16 SsdpResponder::port() const {
    return socket_.localPort();
}

void SsdpResponder::setLocation(const QString& location, int times) {
    answers_.clear();
    for (int i = 0; i < times; ++i)
        answers_.append(answerWithLocation(location));
}

void SsdpResponder::setAnswers(const QList<QByteArray>& datagrams) {
    answers_ = datagrams;
}

QList<QByteArray> SsdpResponder::searchesReceived() const {
    return searches_;
}

void SsdpResponder::onReadyRead() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram search = socket_.receiveDatagram();
        if (!search.data().startsWith("M-SEARCH "))
            continue;
        searches_.append(search.data());
        emit searchReceived(search.data());
        for (const QByteArray& answer : answers_)
            socket_.writeDatagram(answer, search.senderAddress(), quint16(search.senderPort()));
    }
}
