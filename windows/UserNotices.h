#pragma once

#include <QString>

class QVariant;
class UserDefaults;

// What the user is told when something they did could not be kept: a desktop notification, since
// the action that failed ran after its menu or window had gone.
void tellUser(const QString& title, const QString& text);

// The saves that keep what the user did. Each tells the user when its file could not be written
// (the old file is then left as it was), naming the file and the reason, and returns whether it was.
bool savePresets();
bool saveGroups();
bool synchronizeSettings(UserDefaults& defaults);

// Sets one setting the user chose. A value the settings file cannot carry is not stored; the user
// is told why, as of a failed write, and it returns false.
bool storeSetting(UserDefaults& defaults, const QVariant& value, const QString& key);

// The launch's own writes of the settings, which the user did not ask for: a failure is told once
// per launch, however many of them fail alike.
bool synchronizeSettingsAtLaunch(UserDefaults& defaults);

// Each kept file that could not be read, told once: where one that was moved aside is kept now,
// and which are blocked, so that the user knows before making anything that it would not be kept.
void tellOfFilesNotRead();
