#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUdpSocket>

// Answers SSDP searches sent to a UDP port on 127.0.0.1, the way a bridge answers the
// multicast search: each M-SEARCH gets the configured datagrams, sent to its sender.
class SsdpResponder : public QObject {
    Q_OBJECT
public:
    // A search answer whose LOCATION header names `location`.
    static QByteArray answerWithLocation(const QString& location);

    explicit SsdpResponder(QObject* parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const;

    // Every search is answered `times` times with the answer for `location`.
    void setLocation(const QString& location, int times = 1);
    // Every search is answered with exactly these datagrams, in order.
    void setAnswers(const QList<QByteArray>& datagrams);

    QList<QByteArray> searchesReceived() const;

signals:
    void searchReceived(const QByteArray& datagram);

private:
    void onReadyRead();

    QUdpSocket m_socket;
    QList<QByteArray> m_answers;
    QList<QByteArray> m_searches;
};
