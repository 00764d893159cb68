#include "platform/AsyncSocket.h"

#include "platform/Timer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

void startOneShot(QTimer* timer, double seconds) {
    if (seconds < 0)
        return;
    timer->start(Clock::milliseconds(seconds));
}

} // namespace

AsyncSocket::AsyncSocket(AsyncSocketDelegate* delegate)
    : delegate_(delegate), context_(std::make_unique<QObject>()), tcp_(new QTcpSocket),
      connectTimer_(new QTimer(context_.get())), readTimer_(new QTimer(context_.get())) {
    QObject* context = context_.get();
    connectTimer_->setSingleShot(true);
    readTimer_->setSingleShot(true);
    QObject::connect(tcp_, &QTcpSocket::connected, context, [this] { onConnected(); });
    QObject::connect(tcp_, &QTcpSocket::readyRead, context, [this] { onBytesAvailable(); });
    QObject::connect(tcp_, &QTcpSocket::errorOccurred, context, [this] {
        connectTimer_->stop();
        readTimer_->stop();
    });
    QObject::connect(connectTimer_, &QTimer::timeout, context, [this] { disconnect(); });
    QObject::connect(readTimer_, &QTimer::timeout, context, [this] { disconnect(); });
}

AsyncSocket::~AsyncSocket() {
    context_.reset();
    // The Qt socket may be in the middle of emitting the signal whose handler destroys us.
    tcp_->abort();
    tcp_->deleteLater();
}

bool AsyncSocket::connectToHost(const QString& host, quint16 port, double timeoutSeconds, QString* error) {
    if (host.isEmpty()) {
        *error = QStringLiteral("Cannot connect: no host was given");
        return false;
    }
    if (tcp_->state() != QAbstractSocket::UnconnectedState) {
        *error = QStringLiteral("Cannot connect: the socket is already connecting or connected");
        return false;
    }
    host_ = host;
    port_ = port;
    received_.clear();
    pendingRead_.reset();
    tcp_->connectToHost(host, port);
    startOneShot(connectTimer_, timeoutSeconds);
    return true;
}

void AsyncSocket::writeData(const QByteArray& data, long) {
    tcp_->write(data);
}

void AsyncSocket::readDataToData(const QByteArray& terminator, double timeoutSeconds, long tag) {
    pendingRead_ = Read{terminator, tag};
    startOneShot(readTimer_, timeoutSeconds);
    // Bytes already buffered complete the read later, never inside this call.
    QMetaObject::invokeMethod(
        context_.get(), [this] { deliverCompletedRead(); }, Qt::QueuedConnection);
}

void AsyncSocket::disconnect() {
    connectTimer_->stop();
    readTimer_->stop();
    pendingRead_.reset();
    tcp_->abort();
}

void AsyncSocket::onConnected() {
    connectTimer_->stop();
    delegate_->socketDidConnectToHost(this, host_, port_);
}

void AsyncSocket::onBytesAvailable() {
    received_ += tcp_->readAll();
    deliverCompletedRead();
}

void AsyncSocket::deliverCompletedRead() {
    if (!pendingRead_)
        return;
    const qsizetype at = received_.indexOf(pendingRead_->terminator);
    if (at < 0)
        return;
    const qsizetype length = at + pendingRead_->terminator.size();
    const QByteArray data = received_.left(length);
    received_.remove(0, length);
    const long tag = pendingRead_->tag;
    pendingRead_.reset();
    readTimer_->stop();
    delegate_->socketDidReadData(this, data, tag);
}
