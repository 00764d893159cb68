#pragma once

#include <QString>
#include <QtGlobal>

class Menu;
class MenuItem;
class RZLumettaAppDelegate;

// The colour entries that the submenus of groups, of "All" and of each lamp share. `target` is the
// text the entries carry as represented object, `toolTip` the one their controls carry.
namespace ColorEntries {

// "Set with Hex Color" and "Set with RGB Color", each with its entry submenu.
void addColorTextEntries(Menu& menu, RZLumettaAppDelegate* delegate, const QString& target, const QString& toolTip);

// What a chart view acts on: the lamp label of a lamp's own chart, "All", "Group" with the group's
// name, or a lamp index text.
struct ChartTarget {
    QString string;
    QString string2;
    QString string3;
};
// A heading, the hue/saturation chart, a second heading and the colour-temperature chart in a
// holder of that height.
void addChartEntries(Menu& menu, const QString& heading, const QString& chartTitle, const ChartTarget& target,
                     int temperatureHolderHeight);

// The "Use Color Well" button; its tag tells the colour well it opens what kind of target it serves.
MenuItem* addColorWellEntry(Menu& menu, RZLumettaAppDelegate* delegate, const QString& title, const QString& toolTip,
                            qint64 tag);

} // namespace ColorEntries
