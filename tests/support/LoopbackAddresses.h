#pragma once

#include <QHostAddress>
#include <QString>

// All of 127.0.0.0/8 is loopback. A server that must listen on a fixed port (touchlink's 30000)
// listens on this address, made from the process id, so that test programs running side by side,
// and any program holding the port on 127.0.0.1, never meet.
QHostAddress ownLoopbackAddress();

// A port of 127.0.0.1 where nothing listens, and which no server asking for any free port is
// given, so that a connection is refused at once without asking any resolver.
quint16 refusedLoopbackPort();
// "127.0.0.1:PORT" on such a port.
QString refusedLoopbackHost();
