/*
 * Simulates a bridge's SSDP discovery answers on a loopback UDP port. onReadyRead drains every
 * pending datagram and records and signals each one that starts with "M-SEARCH ". It then sends
 * all configured answers back to that sender, but only when isStandardSearch accepts the search.
 * The answer list is either copies of one LOCATION answer or raw datagrams, and each search is
 * answered from the list as it stands at that moment.
 */
#include "sim/SsdpResponder.h"

#include <QMap>
#include <QNetworkDatagram>

QByteArray SsdpResponder::answerWithLocation(const QString& location) {
    // Only LOCATION varies; every other header, SERVER and USN included, is the same in every
    // answer.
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

bool SsdpResponder::isStandardSearch(const QByteArray& datagram) {
    const QList<QByteArray> lines = datagram.split('\n');
    // Splitting is on LF only, so each line keeps a trailing CR that trimmed() removes. The whole
    // datagram must still end with an empty CRLF line.
    if (lines.value(0).trimmed() != "M-SEARCH * HTTP/1.1" || !datagram.endsWith("\r\n\r\n"))
        return false;
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Names are upper-cased so matching ignores case. A repeated header keeps its last value,
        // and lines with no colon or a leading colon are skipped.
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toUpper(), line.mid(colon + 1).trimmed());
    }
    bool wholeMX = false;
    // MX must parse as a whole number: "3" passes, while "" and "3.5" fail.
    headers.value("MX").toInt(&wholeMX);
    const QByteArray target = headers.value("ST");
    // MAN must be exactly the quoted ssdp:discover token, and ST must be present, non-empty and
    // unquoted.
    return headers.contains("HOST") && headers.value("MAN") == "\"ssdp:discover\"" && wholeMX && !target.isEmpty() &&
           !target.contains('"');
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
    // A times value of 0 or less leaves no answers, so searches are recorded but never answered.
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
        // Datagrams that are not searches are dropped without being recorded or signalled.
        if (!search.data().startsWith("M-SEARCH "))
            continue;
        m_searches.append(search.data());
        emit searchReceived(search.data());
        if (!isStandardSearch(search.data()))
            continue;
        for (const QByteArray& answer : m_answers)
            m_socket.writeDatagram(answer, search.senderAddress(), quint16(search.senderPort()));
    }
}
