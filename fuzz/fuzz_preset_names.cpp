// Names typed into the presets table: any text is taken as it stands, reaches the archive file and
// the cloud copy, and comes back from both unchanged.
#include "FuzzSupport.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "windows/CloudCopies.h"
#include "windows/PresetsTableModel.h"
#include "windows/RZLumettaPrefsViewController.h"

namespace {

// Decodes the cloud copy with the preset classes only. A missing or undecodable copy becomes an
// empty QVariant through value_or, so its list is empty and the size check fails.
QString cloudCopyName() {
    const QByteArray copy = UserDefaults::standardUserDefaults().objectForKey(CloudCopies::presetsKey).toByteArray();
    const QVariantList presets = KeyedUnarchiver::unarchiveObjectWithData(copy, RZLumettaPreset::decodableClasses())
                                     .value_or(QVariant())
                                     .toList();
    if (presets.size() != 1)
        Fuzz::fail("the cloud copy does not hold the one preset");
    const auto preset = std::dynamic_pointer_cast<RZLumettaPreset>(presets.first().value<CodingPtr>());
    if (!preset)
        Fuzz::fail("the cloud copy holds something other than a preset");
    return preset->name();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up once. The cloud flag is turned on before the controller is made, and the store gets
    // one preset, which row 0 of the table edits in every run.
    static const auto prefs = [] {
        UserDefaults::standardUserDefaults().setBool(true, LumettaiCloud);
        const auto controller = RZLumettaPrefsViewController::init();
        RZLumettaPresetStore::sharedStore()->createPreset();
        return controller;
    }();
    // Static, so the table outlives each run. Its edits reach the controller through
    // setObjectValue with the edited row.
    static PresetsTableModel table([](int row, const QString& name) { prefs->setObjectValue(name, row); });
    table.reload();

    const QString typed = QString::fromUtf8(Fuzz::bytes(data, size));
    // The typed text goes through the table's edit path exactly as the interface would send it.
    table.setData(table.index(0, 0), typed);
    if (table.index(0, 0).data().toString() != typed)
        Fuzz::fail("the table does not show the name as typed");

    // The store is reset before the check, so the name has to come back from what was saved, not
    // from the preset still held in memory.
    RZLumettaPresetStore::resetForTests();
    const auto& saved = RZLumettaPresetStore::sharedStore()->allPresets();
    if (saved.size() != 1 || saved.first()->name() != typed)
        Fuzz::fail("the archive file does not give the typed name back");
    if (cloudCopyName() != typed)
        Fuzz::fail("the cloud copy does not give the typed name back");
    return 0;
}
