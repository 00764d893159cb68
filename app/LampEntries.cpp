/*
 * Appends one block of entries for each lamp of a read. A block holds a separator, a status line,
 * a colour swatch for reachable lamps, the lamp's entry with its submenu, a bar image and a
 * brightness slider. The menu names lamps by their label and addresses them by their position in
 * the read as decimal text.
 */
#include "app/LampEntries.h"

#include "app/BrightnessEntry.h"
#include "app/LampSubmenu.h"
#include "app/LampSwatch.h"
#include "app/RZLumettaAppDelegate.h"
#include "bridge/LampDescriptionCuts.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/BridgeOperation.h"
#include "model/ColorText.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"

namespace {

const QString unreachableText = QStringLiteral("False");
const QString onText = QStringLiteral(" True");

// Appends the lamp's status line; true when the lamp counts as reachable.
bool appendStatusLine(Menu& menu, const LampDescriptionCuts& cuts) {
    // Only the exact text "False" marks a lamp unreachable; any other value, an empty one
    // included, counts as reachable.
    if (cuts.reachable == unreachableText) {
        menu.addItem(localized(" Unreachable"))->setImageNamed(QStringLiteral("unreachable"));
        return false;
    }
    // The on test needs the leading space too: " True" gives "Active - On".
    const bool on = cuts.on == onText;
    MenuItem* status =
        menu.addItem(QStringLiteral(" Active - %1").arg(on ? QStringLiteral("On") : QStringLiteral("Off")));
    status->setImageNamed(on ? QStringLiteral("pref-connect-dot-off") : QStringLiteral("red-pref-connect-dot-off"));
    return true;
}

void appendSwatch(Menu& menu, const LampDescriptionCuts& cuts) {
    const LampSwatch swatch = LampSwatch::of(cuts);
    menu.addItem(swatch.title)->setImage(swatch.image);
}

} // namespace

void appendLampEntries(Menu& menu, const std::shared_ptr<RZHue>& hue, RZLumettaAppDelegate* delegate,
                       const LampReadReport& report) {
    // The read's entries go into an open menu together, which then lays itself out once.
    const Menu::Batch batch(menu);
    if (!givesLampList(hue)) {
        report.noLampList();
        menu.addSeparatorItem();
        menu.addItem(localized("The Bridge is Unreachable"))->setImageNamed(QStringLiteral("unreachable"));
        return;
    }
    // Counts only reachable lamps; for example, lamps that are reachable, unreachable and
    // reachable report 1, 1, then 2.
    int reachable = 0;
    const auto lights = hue->lights();
    for (qsizetype i = 0; i < lights.size(); ++i) {
        const LampDescriptionCuts cuts = LampDescriptionCuts::of(lights.at(i)->description());
        const QString index = QString::number(i);
        menu.addSeparatorItem();
        if (appendStatusLine(menu, cuts)) {
            ++reachable;
            appendSwatch(menu, cuts);
        }
        report.lampCounted(reachable);
        MenuItem* lamp = menu.addItem(cuts.label);
        // The title of the submenu's switch entry comes from the on state this read reported.
        lamp->setSubmenu(lampSubmenu(delegate, cuts.label, index, cuts.on == onText));
        menu.addItem(QString())->setImageNamed(QStringLiteral("bar"));
        // The slider starts at the lamp's reported brightness and carries the index as tool tip
        // and the label as represented object.
        addBrightnessEntry(menu, delegate, cuts.label, index, &RZLumettaAppDelegate::sliderDidMove, QSize(290, 40),
                           decimalValue(cuts.brightness))
            ->setRepresentedObject(cuts.label);
    }
}
