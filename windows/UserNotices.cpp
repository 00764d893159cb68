/*
 * Turns failures to keep files into desktop notifications. Each save entry point runs its store's
 * save or the settings sync. toldWhenFailed then picks the message, either a blocked path or a
 * plain write failure, and drains the pending read reports through tellOfFilesNotRead. The
 * launch-time sync and the read reports go through tellOnce, which drops any title and text pair
 * already shown in this process, while saves the user set off always notify.
 */
#include "windows/UserNotices.h"

#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/KeptFile.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotificationCenter.h"

#include <QFileInfo>
#include <QSet>

namespace {

using Tell = void (*)(const QString& title, const QString& text);

const QString notSaved = QStringLiteral("Not Saved");

// What the program says of its own accord comes once a launch: a notice given already is not given
// again.
void tellOnce(const QString& title, const QString& text) {
    // Static, so the record lasts the whole process. Title and text joined by a newline form the
    // key, so the same text under another title is told anew.
    static QSet<QString> told;
    const QString notice = title + u'\n' + text;
    if (told.contains(notice))
        return;
    told.insert(notice);
    tellUser(title, text);
}

QString blockedText(const KeptFile::Blocked& blocked) {
    // forNow means a file that could not be read blocks writes for this session; otherwise a file
    // in the way blocks them.
    if (blocked.forNow)
        return QStringLiteral("The %1 cannot be written to disk this session: %2 could not be read (%3)")
            .arg(blocked.what, blocked.path, blocked.reason);
    return QStringLiteral("The %1 cannot be written to disk while %2 is in the way").arg(blocked.what, blocked.path);
}

// A write can also move aside what was in the way of its file; that is told as well.
bool toldWhenFailed(bool saved, const QString& what, const QString& path, const QString& failure,
                    const std::optional<KeptFile::Blocked>& blocked, Tell tell) {
    // A blocked store's message takes the place of the write's own failure text.
    if (!saved)
        tell(notSaved, blocked
                           ? blockedText(*blocked)
                           : QStringLiteral("The %1 could not be written to disk: %2 (%3)").arg(what, path, failure));
    // Reports are drained after a successful save too, since the save itself may have moved a file
    // aside.
    tellOfFilesNotRead();
    return saved;
}

// Store needs save(QString*) and blocked(); its failures always go to tellUser and are never
// deduplicated.
template <class Store> bool saved(Store& store, const QString& what, const QString& path) {
    QString failure;
    const bool written = store.save(&failure);
    return toldWhenFailed(written, what, path, failure, store.blocked(), tellUser);
}

bool synchronized(UserDefaults& defaults, Tell tell) {
    QString failure;
    const bool written = defaults.synchronize(&failure);
    // tell only chooses how this failure is given; read reports still go through tellOnce.
    return toldWhenFailed(written, QStringLiteral("settings"), defaults.filePath(), failure, defaults.blocked(), tell);
}

} // namespace

void tellUser(const QString& title, const QString& text) {
    // Each call schedules a new notification with the default sound.
    UserNotificationCenter::defaultUserNotificationCenter().scheduleNotification(
        UserNotification{title, text, QDateTime(), UserNotification::defaultSoundName()});
}

bool savePresets() {
    const auto presets = RZLumettaPresetStore::sharedStore();
    return saved(*presets, QStringLiteral("presets"), presets->presetArchivePath());
}

bool saveGroups() {
    const auto groups = RZLumettaGroupStore::sharedStore();
    return saved(*groups, QStringLiteral("groups"), groups->groupArchivePath());
}

bool synchronizeSettings(UserDefaults& defaults) {
    return synchronized(defaults, tellUser);
}

bool storeSetting(UserDefaults& defaults, const QVariant& value, const QString& key) {
    QString refusal;
    const bool stored = defaults.setObject(value, key, &refusal);
    // Setting a value has no blocked state, so a refusal is reported as a write failure of the
    // settings file.
    return toldWhenFailed(stored, QStringLiteral("settings"), defaults.filePath(), refusal, std::nullopt, tellUser);
}

bool synchronizeSettingsAtLaunch(UserDefaults& defaults) {
    return synchronized(defaults, tellOnce);
}

void tellOfFilesNotRead() {
    for (const KeptFile::Report& report : KeptFile::takeReports()) {
        // Each report is either a file moved aside or a blocked one.
        if (const auto* moved = std::get_if<KeptFile::MovedAside>(&report)) {
            // Only the aside file's name is shown, beside the full path of the original.
            const QString text = QStringLiteral("The %1 could not be read from %2; the file is kept beside it as %3");
            tellOnce(QStringLiteral("Not Read"),
                     text.arg(moved->what, moved->path, QFileInfo(moved->aside).fileName()));
        } else {
            // Blocked reports use the same title and text as a blocked save, and they go through
            // tellOnce.
            tellOnce(notSaved, blockedText(std::get<KeptFile::Blocked>(report)));
        }
    }
}
