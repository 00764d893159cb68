/*
 * Builds a group's submenu and, separately, the per-lamp check boxes that are appended to it
 * later. Most entries carry the group itself as represented object and its name as tool tip, so
 * actions reach that very group object while controls find the group by name. appendLampCheckBoxes
 * works on a read's lamp list and numbers the lamps by their position in it.
 */
#include "app/GroupSubmenu.h"

#include "app/BrightnessEntry.h"
#include "app/ColorEntries.h"
#include "app/ColorWellTags.h"
#include "app/DelegateActions.h"
#include "app/ViewHolder.h"
#include "bridge/LampDescriptionCuts.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/LampTarget.h"
#include "model/RZLumettaGroup.h"
#include "platform/ControlTag.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/PlainToolTip.h"

#include <QCheckBox>
#include <QLabel>

using namespace DelegateActions;
using D = RZLumettaAppDelegate;

namespace {

void appendLampCheckBox(Menu& submenu, D* delegate, const std::shared_ptr<RZLumettaGroup>& group, const QString& label,
                        int index) {
    auto* holder = new ViewHolder(QSize(200, 35));
    auto* box = new QCheckBox(label);
    // The box carries the lamp's position in the read as its tag and the group's name as its tool
    // tip. It starts checked when the text of that position is in the group's lamp list.
    setControlTag(box, index);
    box->setChecked(group->lampArray().contains(QString::number(index)));
    box->setToolTip(group->name());
    showToolTipAsPlainText(box);
    holder->place(box, QRect(10, 10, 20, 20));
    connectControl(box, &QCheckBox::clicked, delegate, &D::checkedBox);
    // The label's first line is the lamp's name; the newline and tab after it stay out of sight.
    auto* name = new QLabel(label);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    holder->place(name, QRect(30, 10, 200, 20));
    // Performing the entry finds the check box inside the holder and sends checkedBox with it, as
    // a click on the box would.
    MenuItem* entry = submenu.addItem(label, entryAction(delegate, &D::checkedBox));
    entry->setRepresentedObject(QVariant::fromValue(group));
    entry->setView(holder);
}

MenuItem* addGroupEntry(Menu& submenu, D* delegate, const std::shared_ptr<RZLumettaGroup>& group, const char* title,
                        void (D::*action)(MenuItem*)) {
    MenuItem* entry = submenu.addItem(localized(title), entryAction(delegate, action));
    entry->setToolTip(group->name());
    entry->setRepresentedObject(QVariant::fromValue(group));
    return entry;
}

} // namespace

void appendLampCheckBoxes(Menu& submenu, D* delegate, const std::shared_ptr<RZLumettaGroup>& group, const RZHue& hue) {
    // The batch spans the whole loop, so the open menu lays itself out once for all the boxes.
    const Menu::Batch batch(submenu);
    submenu.addSeparatorItem();
    const auto lights = hue.lights();
    for (qsizetype i = 0; i < lights.size(); ++i)
        appendLampCheckBox(submenu, delegate, group, lampLabel(*lights.at(i)), int(i));
}

std::shared_ptr<Menu> groupSubmenu(D* delegate, const std::shared_ptr<RZLumettaGroup>& group) {
    auto submenu = Menu::create();
    showToolTipsAsPlainText(*submenu);
    const QString& name = group->name();
    const QVariant represented = QVariant::fromValue(group);
    addGroupEntry(*submenu, delegate, group, "Off", &D::groupOff);
    addGroupEntry(*submenu, delegate, group, "On", &D::groupOn);
    addGroupEntry(*submenu, delegate, group, "Set Alarm", &D::alarmsetgroup);
    addGroupEntry(*submenu, delegate, group, "Rename Group", &D::renameGroup);
    ColorEntries::addColorTextEntries(*submenu, delegate, name, name);
    // Delete Group is the one command that does not carry the name as tool tip; it relies on the
    // represented group alone.
    submenu->addItem(localized("Delete Group"), entryAction(delegate, &D::deleteGroup))
        ->setRepresentedObject(represented);
    submenu->addSeparatorItem();
    submenu->addItem(QString())->setImageNamed(QStringLiteral("bar2"));
    addBrightnessEntry(*submenu, delegate, name, name, &D::sliderDidMoveGroup, QSize(200, 60), submenuSliderBrightness)
        ->setRepresentedObject(represented);
    submenu->addSeparatorItem();
    ColorEntries::addChartEntries(*submenu, QStringLiteral("  Color   "), QStringLiteral("All"),
                                  {QString(), LampTarget::groupMarker, name}, 40);
    // With the group tag, the colour well reads the name as a group even when the name is "All".
    ColorEntries::addColorWellEntry(*submenu, delegate, name, name, GroupColorWellTag)
        ->setRepresentedObject(represented);
    return submenu;
}
