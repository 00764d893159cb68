#include "LoopbackAddresses.h"

#include <QCoreApplication>
#include <QTcpServer>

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
