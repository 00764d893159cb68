#pragma once

class QString;

// Stores an option of the preferences as a Boolean and writes it to disk at once.
void storeOption(bool on, const QString& key);
