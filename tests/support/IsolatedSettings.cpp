/*
 * Sets the XDG config and data variables to subfolders of a temporary folder the object owns. The
 * settings layer is reset on construction, on destruction and on reload(), so it loads again from
 * wherever the variables point.
 */
#include "IsolatedSettings.h"

#include "platform/UserDefaults.h"

IsolatedSettings::IsolatedSettings() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    // The reset comes after the variables change, so nothing loaded from the earlier folders
    // survives.
    UserDefaults::resetForTests();
}

IsolatedSettings::~IsolatedSettings() {
    UserDefaults::resetForTests();
}

QString IsolatedSettings::configPath() const {
    return m_dir.filePath(QStringLiteral("config"));
}

void IsolatedSettings::reload() {
    UserDefaults::resetForTests();
}
