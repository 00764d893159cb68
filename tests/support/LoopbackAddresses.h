#pragma once

#include <QString>

// A port of 127.0.0.1 where nothing listens, and which no server asking for any free port is
// given, so that a connection is refused at once without asking any resolver.
quint16 refusedLoopbackPort();
// "127.0.0.1:PORT" on such a port.
QString refusedLoopbackHost();
