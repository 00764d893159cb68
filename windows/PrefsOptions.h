#pragma once

#include <QString>

class InterfaceLoader;
class QCheckBox;
class StatusItem;

// The option boxes that apply at once without asking anyone: tray icons, sleep, the cloud mirror.
class PrefsOptions {
public:
    void bindOutlets(InterfaceLoader& loader);
    // The boxes show what is stored.
    void showStoredOptions();

    // The application's status item; only the icons option uses it.
    void setStatusItem(StatusItem* statusItem) { m_statusItem = statusItem; }

    void useBlackAndWhiteMenuBarIconsClicked();
    void switchSleepMode();
    void icloudswitch();

    // Where the preset and group stores keep their archive files.
    static QString presetArchivePath();
    static QString groupArchivePath();

private:
    StatusItem* m_statusItem = nullptr;
    QCheckBox* m_useBlackAndWhiteMenuBarIconsCheckbox = nullptr;
    QCheckBox* m_sleepMode = nullptr;
    QCheckBox* m_iCloudButton = nullptr;
};
