#pragma once

#include "platform/KeyedUnarchiver.h"

#include <QString>

// The copies of the preset and group lists kept in the settings for the cloud mirror: each one
// keyed archive of a whole list, written and never read back.
namespace CloudCopies {

inline const QString presetsKey = QStringLiteral("Preset");
inline const QString groupsKey = QStringLiteral("Group");

// The preset store's list as it is now, under presetsKey, then a start of the mirror.
void storePresetList();
// Whatever the archive file at `path` holds, archived again under `key`; a file that is missing or
// cannot be read gives an archive of nothing.
void storeArchiveFile(const QString& path, const KeyedUnarchiver::DecodableClasses& classes, const QString& key);

} // namespace CloudCopies
