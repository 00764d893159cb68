#pragma once

#include <QTemporaryDir>

// Points the settings and data folders at a fresh temporary folder for the life of the object,
// so a test never reads or writes the real home folder.
class IsolatedSettings {
public:
    IsolatedSettings();
    ~IsolatedSettings();

    QString configPath() const;
    // Forgets what the settings layer has loaded, as a new process would.
    void reload();

private:
    QTemporaryDir m_dir;
};
