#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUdpSocket>

// Answers SSDP searches sent to a UDP port on 127.0.0.1, the way a bridge answers the
// multicast search: each M-SEARCH in the form UPnP lays down gets the configured datagrams, sent
// to its sender; like strict responders, it ignores searches in any other form.
class SsdpResponder : public QObject {
    Q_OBJECT
public:
    // A search answer whose LOCATION header names `location`.
    static QByteArray answerWithLocation(const QString& location);
    // "M-SEARCH * HTTP/1.1" with HOST, MAN: "ssdp:discover" (quoted), a whole MX and a bare ST.
    static bool isStandardSearch(const QByteArray& datagram);

    explicit SsdpResponder(QObject* parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const;

    // Every search is answered `times` times with the answer for `location`.
    void setLocation(const QString& location, int times = 1);
    // Every search is answered with exactly these datagrams, in order.
    void setAnswers(const QList<QByteArray>& datagrams);

    // Every M-SEARCH received, answered or not.
    QList<QByteArray> searchesReceived() const;

signals:
    void searchReceived(const QByteArray& datagram);

private:
    void onReadyRead();

    QUdpSocket m_socket;
    QList<QByteArray> m_answers;
    QList<QByteArray> m_searches;
};
