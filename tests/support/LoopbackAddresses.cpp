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
    // Below the kernel's range of ephemeral ports (from 32768 up), which every server listening on
    // port 0 draws from: a port let go there could be handed straight to a test running alongside.
    constexpr quint32 first = 10000, count = 20000;
    const quint32 start = quint32(QCoreApplication::applicationPid()) % count;
    for (quint32 step = 0; step < count; ++step) {
        const auto port = quint16(first + (start + step) % count);
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

QString refusedLoopbackHost() {
    return QStringLiteral("127.0.0.1:%1").arg(refusedLoopbackPort());
}
