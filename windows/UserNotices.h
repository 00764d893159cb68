#pragma once

#include <QString>

class QVariant;
class UserDefaults;

// What the user is told when something they did could not be kept: a desktop notification, since
// the action that failed ran after its menu or window had gone.
void tellUser(const QString& title, const QString& text);

// The saves that keep what the user did. Each tells the user when its file could not be written
// (the old file is then left as it was) and returns whether it was.
bool savePresets();
bool saveGroups();
bool synchronizeSettings(UserDefaults& defaults);

// Sets one setting the user chose. The settings refuse a value their file cannot carry (a text
// with a control character, say) and only log it; this tells the user when the value was not kept,
// and returns whether it was.
bool storeSetting(UserDefaults& defaults, const QVariant& value, const QString& key);

// Once, at launch: a store whose file is in the way of every save (something unreadable that could
// not be moved aside) keeps nothing made this session, and the user should know before making it.
void tellOfStoresThatCannotBeSaved();
