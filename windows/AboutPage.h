#pragma once

#include <QString>
#include <QUrl>

// A web address for the project, kept in the settings; when it holds one, the about texts link there.
inline const QString LumettaWebsiteURL = QStringLiteral("LumettaWebsiteURL");

// The page the about texts' links open: the web address in the settings when it is an http(s)
// address, else the installed README, else the README of the sources this program was built
// from; an empty URL when none of them is there.
QUrl aboutPage();
