// The keyed-archive reader with the classes of the preset and group files: any input decodes or
// fails with a reason, and a graph it decoded archives and decodes again.
#include "FuzzSupport.h"
#include "bridge/RZHue.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaPreset.h"
#include "platform/KeyedArchiver.h"

namespace {

KeyedUnarchiver::DecodableClasses storeClasses() {
    KeyedUnarchiver::DecodableClasses classes = RZLumettaPreset::decodableClasses();
    classes.merge(RZLumettaGroup::decodableClasses());
    return classes;
}

// The bridge objects of a decoded graph are used the way a preset or group uses its snapshot.
void useSnapshots(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList())
            useSnapshots(element);
        return;
    }
    const CodingPtr object = value.value<CodingPtr>();
    std::shared_ptr<RZHue> hue = std::dynamic_pointer_cast<RZHue>(object);
    if (const auto preset = std::dynamic_pointer_cast<RZLumettaPreset>(object))
        hue = preset->hue();
    if (const auto group = std::dynamic_pointer_cast<RZLumettaGroup>(object))
        hue = group->hue();
    if (hue) {
        hue->description();
        hue->setHost(hue->host());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const KeyedUnarchiver::DecodableClasses classes = storeClasses();
    QString reason;
    const std::optional<QVariant> root =
        KeyedUnarchiver::unarchiveObjectWithData(Fuzz::bytes(data, size), classes, &reason);
    if (!root)
        return 0;
    useSnapshots(*root);
    if (!KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(*root), classes, &reason))
        Fuzz::fail(qPrintable(QStringLiteral("a decoded graph does not decode once archived again: ") + reason));
    return 0;
}
