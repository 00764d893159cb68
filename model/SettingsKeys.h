#pragma once

#include <QString>

// Keys of the standard user defaults shared by the tray menu and the windows.
inline const QString LumettaHostPrefKey = QStringLiteral("LumettaHostPrefKey");
inline const QString LumettaAPIUsernamePrefKey = QStringLiteral("LumettaAPIUsernamePrefKey");
inline const QString LumettaUseBlackAndWhiteMenuBarIcons = QStringLiteral("LumettaUseBlackAndWhiteMenuBarIcons");
inline const QString LumettaSleepMode = QStringLiteral("LumettaSleepMode");
inline const QString LumettaTwitter = QStringLiteral("LumettaTwitter");
inline const QString LumettaFacebook = QStringLiteral("LumettaFacebook");
inline const QString LumettaiCloud = QStringLiteral("LumettaiCloud");

// The second defaults domain that receives copies of the host and username at every launch.
inline const QString LumettaMirrorSuiteName = QStringLiteral("lumetta2");
