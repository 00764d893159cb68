#include "LoopbackAddresses.h"

#include <QCoreApplication>
#include <QTcpServer>

QHostAddress ownLoopbackAddress() {
    // Process ids stay below 2^22, so three bytes tell them apart; the first of them is kept
    // off 0 so that the address is never 127.0.0.1.
    const quint32 pid = quint32(QCoreApplication::applicationPid());
    return QHostAddress((127u << 24) | ((((pid >> 16) & 0xff) | 0x40) << 16) | (pid & 0xffff));
}

quint16 refusedLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

QString refusedLoopbackHost() {
    return QStringLiteral("127.0.0.1:%1").arg(refusedLoopbackPort());
}
