/*
 * Writes keyed-archive copies of the preset list and of a stored archive file into the settings
 * under fixed keys, synchronising the settings after each write. The preset copy then starts the
 * cloud mirror.
 */
#include "windows/CloudCopies.h"

#include "model/LumettaArchiveFile.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/CloudMirror.h"
#include "platform/KeyedArchiver.h"
#include "platform/StoredFile.h"
#include "platform/UserDefaults.h"
#include "windows/UserNotices.h"

namespace CloudCopies {

namespace {

void store(const QVariant& root, const QString& key) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(KeyedArchiver::archivedDataWithRootObject(root), key);
    synchronizeSettings(defaults);
}

} // namespace

void storePresetList() {
    store(KeyedArchiver::arrayValue(RZLumettaPresetStore::sharedStore()->allPresets()), presetsKey);
    CloudMirror::start();
}

void storeArchiveFile(const QString& path, const KeyedUnarchiver::DecodableClasses& classes, const QString& key) {
    const StoredFile::Contents stored = StoredFile::read(path, LumettaArchiveFile::largestFile);
    std::optional<QVariant> root;
    // Only a file in the Read state is unarchived; any other state, or an unarchive that gives
    // nothing, stores an archive of an empty QVariant.
    if (stored.state == StoredFile::Contents::State::Read)
        root = KeyedUnarchiver::unarchiveObjectWithData(stored.bytes, classes);
    store(root.value_or(QVariant()), key);
}

} // namespace CloudCopies
