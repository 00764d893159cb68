// The option boxes that apply at once without asking anyone: tray icons, sleep, the cloud mirror.
#include "windows/PrefsOptions.h"

#include "model/RZLumettaGroup.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/CloudMirror.h"
#include "platform/InterfaceLoader.h"
#include "platform/Log.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "windows/CloudCopies.h"
#include "windows/MenuBarIcons.h"
#include "windows/StoreOption.h"
#include "windows/UserNotices.h"

#include <QCheckBox>

// Each outlet is found by its object name in the loaded interface. Until this runs, the three box
// pointers are null, and showStoredOptions and the click handlers use them without a check, so it
// has to come first.
void PrefsOptions::bindOutlets(InterfaceLoader& loader) {
    m_useBlackAndWhiteMenuBarIconsCheckbox =
        loader.outlet<QCheckBox>(QStringLiteral("useBlackAndWhiteMenuBarIconsCheckbox"));
    m_sleepMode = loader.outlet<QCheckBox>(QStringLiteral("sleepMode"));
    m_iCloudButton = loader.outlet<QCheckBox>(QStringLiteral("iCloudButton"));
}

void PrefsOptions::showStoredOptions() {
    const auto& defaults = UserDefaults::standardUserDefaults();
    // Each box takes its stored boolean, so opening the preferences shows the last stored choice
    // rather than the state set in the interface file.
    m_useBlackAndWhiteMenuBarIconsCheckbox->setChecked(defaults.boolForKey(LumettaUseBlackAndWhiteMenuBarIcons));
    m_sleepMode->setChecked(defaults.boolForKey(LumettaSleepMode));
    m_iCloudButton->setChecked(defaults.boolForKey(LumettaiCloud));
}

void PrefsOptions::useBlackAndWhiteMenuBarIconsClicked() {
    const bool on = m_useBlackAndWhiteMenuBarIconsCheckbox->isChecked();
    // Without a status item the icons stay as they are, but the choice is still stored.
    if (m_statusItem)
        showMenuBarIcons(*m_statusItem, on);
    storeOption(on, LumettaUseBlackAndWhiteMenuBarIcons);
}

// While the option is on the machine waits at sleep until the lamps have been told to switch off.
void PrefsOptions::switchSleepMode() {
    const bool on = m_sleepMode->isChecked();
    // The state is logged twice over; for example, turning it on logs "Turn Sleep Mode On 1".
    logLine((on ? QStringLiteral("Turn Sleep Mode On %1") : QStringLiteral("Turn Sleep Mode Off %1")).arg(on ? 1 : 0));
    storeOption(on, LumettaSleepMode);
    // Holding or releasing the sleep delay follows the box, and happens after the choice is
    // stored.
    if (on)
        Workspace::shared().holdSleepDelay();
    else
        Workspace::shared().releaseSleepDelay();
}

// Switching off stops nothing: the mirror has no stop, and the copies stay as they were.
void PrefsOptions::icloudswitch() {
    const bool on = m_iCloudButton->isChecked();
    if (on) {
        logLine(QStringLiteral("Turn iCloud On"));
        // Between the two starts of the mirror, the preset archive and then the group archive are
        // stored under their cloud keys.
        CloudMirror::start();
        CloudCopies::storeArchiveFile(presetArchivePath(), RZLumettaPreset::decodableClasses(),
                                      CloudCopies::presetsKey);
        CloudCopies::storeArchiveFile(groupArchivePath(), RZLumettaGroup::decodableClasses(), CloudCopies::groupsKey);
        CloudMirror::start();
    } else {
        logLine(QStringLiteral("Turn iCloud Off"));
    }
    storeOption(on, LumettaiCloud);
    // The box is set back from the stored value, so it shows what was stored rather than just the
    // click.
    m_iCloudButton->setChecked(UserDefaults::standardUserDefaults().boolForKey(LumettaiCloud));
}

QString PrefsOptions::presetArchivePath() {
    return RZLumettaPresetStore::sharedStore()->presetArchivePath();
}

QString PrefsOptions::groupArchivePath() {
    return RZLumettaGroupStore::sharedStore()->groupArchivePath();
}
