/*
 * Wraps a QTcpSocket so that connecting, writing and reading up to a terminator report to a
 * delegate. Incoming bytes build up in m_received, and one read request waits in m_pendingRead
 * until deliverCompletedRead finds its terminator. Two single-shot timers limit the connect and
 * the pending read, and either one firing aborts the socket through disconnect. Every handler uses
 * m_context as its receiver, so destroying that object removes them all at once.
 */
#include "platform/AsyncSocket.h"

#include "platform/Timer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// A negative time-out means none: the timer is not started, so the connect or read may wait
// indefinitely.
void startOneShot(QTimer* timer, double seconds) {
    if (seconds < 0)
        return;
    timer->start(Clock::milliseconds(seconds));
}

} // namespace

AsyncSocket::AsyncSocket(AsyncSocketDelegate* delegate)
    : m_delegate(delegate), m_context(std::make_unique<QObject>()), m_tcp(new QTcpSocket),
      m_connectTimer(new QTimer(m_context.get())), m_readTimer(new QTimer(m_context.get())) {
    QObject* context = m_context.get();
    // Timeouts never end early: a coarse Qt timer may fire up to 5% before its time.
    for (QTimer* timer : {m_connectTimer, m_readTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    // Every connection names `context` as receiver, so resetting m_context cuts them even while
    // m_tcp still exists.
    QObject::connect(m_tcp, &QTcpSocket::connected, context, [this] { onConnected(); });
    QObject::connect(m_tcp, &QTcpSocket::readyRead, context, [this] { onBytesAvailable(); });
    // On an error both timers stop and the delegate hears nothing.
    QObject::connect(m_tcp, &QTcpSocket::errorOccurred, context, [this] {
        m_connectTimer->stop();
        m_readTimer->stop();
    });
    // A time-out in either phase acts like an explicit disconnect, which also drops any pending
    // read.
    QObject::connect(m_connectTimer, &QTimer::timeout, context, [this] { disconnect(); });
    QObject::connect(m_readTimer, &QTimer::timeout, context, [this] { disconnect(); });
}

AsyncSocket::~AsyncSocket() {
    // Resetting the context deletes the timers, which are its children, and breaks every
    // connection, so aborting m_tcp next cannot call back into this object.
    m_context.reset();
    // The Qt socket may be in the middle of emitting the signal whose handler destroys us.
    m_tcp->abort();
    m_tcp->deleteLater();
}

bool AsyncSocket::connectToHost(const QString& host, quint16 port, double timeoutSeconds, QString* error) {
    if (host.isEmpty()) {
        *error = QStringLiteral("Cannot connect: no host was given");
        return false;
    }
    // Only an idle socket may start an attempt, so a second call during connecting is refused
    // here.
    if (m_tcp->state() != QAbstractSocket::UnconnectedState) {
        *error = QStringLiteral("Cannot connect: the socket is already connecting or connected");
        return false;
    }
    m_host = host;
    m_port = port;
    // Leftover bytes and a read from an earlier connection are dropped so they cannot complete
    // against the new stream.
    m_received.clear();
    m_pendingRead.reset();
    m_tcp->connectToHost(host, port);
    startOneShot(m_connectTimer, timeoutSeconds);
    return true;
}

void AsyncSocket::writeData(const QByteArray& data, long) {
    m_tcp->write(data);
}

void AsyncSocket::readDataToData(const QByteArray& terminator, double timeoutSeconds, long tag) {
    m_pendingRead = Read{terminator, tag};
    startOneShot(m_readTimer, timeoutSeconds);
    // Bytes already buffered complete the read later, never inside this call.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { deliverCompletedRead(); }, Qt::QueuedConnection);
}

void AsyncSocket::disconnect() {
    m_connectTimer->stop();
    m_readTimer->stop();
    m_pendingRead.reset();
    m_tcp->abort();
}

void AsyncSocket::onConnected() {
    m_connectTimer->stop();
    m_delegate->socketDidConnectToHost(this, m_host, m_port);
}

void AsyncSocket::onBytesAvailable() {
    // Bytes are kept even with no read pending, so a later readDataToData can find its terminator
    // among them.
    m_received += m_tcp->readAll();
    deliverCompletedRead();
}

void AsyncSocket::deliverCompletedRead() {
    if (!m_pendingRead)
        return;
    // The search starts at the buffer's front: with "ab\r\ncd" and terminator "\r\n", at is 2,
    // length is 4, the delegate gets "ab\r\n" and "cd" stays buffered.
    const qsizetype at = m_received.indexOf(m_pendingRead->terminator);
    if (at < 0)
        return;
    const qsizetype length = at + m_pendingRead->terminator.size();
    const QByteArray data = m_received.left(length);
    m_received.remove(0, length);
    const long tag = m_pendingRead->tag;
    // The request is cleared and the timer stopped before the delegate runs, so the delegate may
    // start the next read or destroy the socket without this method touching members afterwards.
    m_pendingRead.reset();
    m_readTimer->stop();
    m_delegate->socketDidReadData(this, data, tag);
}
