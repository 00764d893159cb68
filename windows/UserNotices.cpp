#include "windows/UserNotices.h"

#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotificationCenter.h"

namespace {

bool toldWhenFailed(bool saved, const QString& what) {
    if (!saved)
        tellUser(QStringLiteral("Not Saved"), QStringLiteral("The %1 could not be written to disk").arg(what));
    return saved;
}

void tellWhenBlocked(bool blocked, const QString& what, const QString& path) {
    if (blocked)
        tellUser(QStringLiteral("Not Saved"),
                 QStringLiteral("The %1 cannot be written to disk while %2 is in the way").arg(what, path));
}

} // namespace

void tellUser(const QString& title, const QString& text) {
    UserNotificationCenter::defaultUserNotificationCenter().scheduleNotification(
        UserNotification{title, text, QDateTime(), UserNotification::defaultSoundName()});
}

bool savePresets() {
    return toldWhenFailed(RZLumettaPresetStore::sharedStore()->save(), QStringLiteral("presets"));
}

bool saveGroups() {
    return toldWhenFailed(RZLumettaGroupStore::sharedStore()->save(), QStringLiteral("groups"));
}

bool synchronizeSettings(UserDefaults& defaults) {
    return toldWhenFailed(defaults.synchronize(), QStringLiteral("settings"));
}

bool storeSetting(UserDefaults& defaults, const QVariant& value, const QString& key) {
    defaults.setObject(value, key);
    return toldWhenFailed(defaults.objectForKey(key) == value, QStringLiteral("settings"));
}

void tellOfStoresThatCannotBeSaved() {
    const auto presets = RZLumettaPresetStore::sharedStore();
    tellWhenBlocked(presets->cannotBeSaved(), QStringLiteral("presets"), presets->presetArchivePath());
    const auto groups = RZLumettaGroupStore::sharedStore();
    tellWhenBlocked(groups->cannotBeSaved(), QStringLiteral("groups"), groups->groupArchivePath());
}
