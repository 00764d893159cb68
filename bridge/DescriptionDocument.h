#pragma once

#include <QString>
#include <QUrl>

// Whether a UPnP description document is a Hue bridge's: its model name begins with
// "Philips hue bridge" (the round bridge of 2012 and the square one of 2015 differ in the year).
bool describesHueBridge(const QString& document);

// The address of the bridge whose description document lies at `url`: its host, with the port
// unless that is HTTP's own (80 or none), as every later bridge URL needs it.
QString bridgeHostOf(const QUrl& url);
