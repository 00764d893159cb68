/*
 * Builds the colour entries that the lamp, group and "All" submenus share. The hex and RGB
 * submenus start empty and are filled by a populator through lazySubmenu. Their text fields report
 * each edit to the delegate, which keeps the typed text, and their Apply buttons carry the target
 * in their tool tip, which the delegate reads on a click. The chart and colour-well entries are
 * built at once: the charts take their target from ChartTarget, and the colour-well button from
 * its tag and tool tip.
 */
#include "app/ColorEntries.h"

#include "app/DelegateActions.h"
#include "app/MenuControls.h"
#include "app/ViewHolder.h"
#include "platform/ControlTag.h"
#include "platform/Localized.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "windows/DotView.h"
#include "windows/DotView2.h"

#include <QLineEdit>
#include <QPushButton>

using namespace DelegateActions;

namespace {

// Both Apply buttons sit at x 60 in their holder, whatever the holder's width (190 for hex, 210
// for RGB).
constexpr QSize applyButtonSize(80, 25);
constexpr QRect applyButtonFrame(60, 0, 80, 25);

// The entry that carries a colour text field; typing in it tells the delegate.
void addFieldEntry(Menu& menu, RZLumettaAppDelegate* delegate, const char* title, QSize holderSize,
                   const QRect& fieldFrame, const QString& toolTip) {
    auto* holder = new ViewHolder(holderSize);
    QLineEdit* field = MenuControls::textField(fieldFrame.size());
    field->setToolTip(toolTip);
    holder->place(field, fieldFrame);
    // The field's tool tip picks which stored text controlTextDidChange updates: an empty tool tip
    // updates the hex text, and "1" to "3" update the red, green and blue texts.
    connectControl(field, &QLineEdit::textEdited, delegate, &RZLumettaAppDelegate::controlTextDidChange);
    // Performing the entry itself sends toggleMenu, not a colour action; only typing in the field
    // reaches the colour texts.
    MenuItem* entry = menu.addItem(localized(title), entryAction(delegate, &RZLumettaAppDelegate::toggleMenu));
    entry->setView(holder);
}

void addApplyEntry(Menu& menu, RZLumettaAppDelegate* delegate, const char* title, QSize holderSize,
                   const QString& toolTip, void (RZLumettaAppDelegate::*action)(QWidget*)) {
    auto* holder = new ViewHolder(holderSize);
    QPushButton* apply = MenuControls::pushButton(QStringLiteral("Apply"), applyButtonSize);
    apply->setToolTip(toolTip);
    holder->place(apply, applyButtonFrame);
    connectControl(apply, &QPushButton::clicked, delegate, action);
    // The entry gets no action: only the button's click sends `action`, which reads the target
    // back from the button's tool tip.
    menu.addItem(localized(title))->setView(holder);
}

void fillHexSubmenu(Menu& submenu, RZLumettaAppDelegate* delegate, const QString& target, const QString& toolTip) {
    // The heading carries the target as represented object; the hex field below gets an empty tool
    // tip, so its typing goes to the hex text.
    submenu
        .addItem(localized("        Hex Color Value      "), entryAction(delegate, &RZLumettaAppDelegate::toggleMenu))
        ->setRepresentedObject(target);
    addFieldEntry(submenu, delegate, "Hex Color Value", QSize(190, 30), QRect(20, 0, 170, 22), QString());
    addApplyEntry(submenu, delegate, "Hex Color Value", QSize(190, 35), toolTip, &RZLumettaAppDelegate::setcolor);
}

void fillRgbSubmenu(Menu& submenu, RZLumettaAppDelegate* delegate, const QString& toolTip) {
    // Each pair is a row label and the tool tip of the field beneath it; for example, the "  G:"
    // row's field carries "2" and so fills the green text.
    const std::pair<const char*, const char*> channels[] = {{"  R:", "1"}, {"  G:", "2"}, {"  B:", "3"}};
    for (const auto& [label, channel] : channels) {
        submenu.addItem(localized(label), entryAction(delegate, &RZLumettaAppDelegate::toggleMenu));
        addFieldEntry(submenu, delegate, "RGB Color Value", QSize(210, 40), QRect(20, 5, 170, 22),
                      QString::fromLatin1(channel));
    }
    addApplyEntry(submenu, delegate, "RGB Color Value", QSize(210, 40), toolTip, &RZLumettaAppDelegate::setcolor2);
}

// Filled when first opened or looked into: every lamp brings two of these, and their text fields
// are the dearest part of a rebuild, while few are ever opened.
std::shared_ptr<Menu> lazySubmenu(RZLumettaAppDelegate* delegate,
                                  std::function<void(Menu&, RZLumettaAppDelegate*)> fill) {
    auto submenu = Menu::create();
    // The populator holds the delegate by a guard, so a submenu filled after the delegate is gone
    // stays empty.
    submenu->setPopulator([self = QPointer<RZLumettaAppDelegate>(delegate), fill = std::move(fill)](Menu& menu) {
        if (self)
            fill(menu, self.data());
    });
    return submenu;
}

MenuItem* addSubmenuEntry(Menu& menu, const QString& title, const QString& target, const QString& toolTip,
                          std::shared_ptr<Menu> submenu) {
    MenuItem* entry = menu.addItem(title);
    entry->setToolTip(toolTip);
    entry->setRepresentedObject(target);
    entry->setSubmenu(std::move(submenu));
    return entry;
}

// A chart view at its chart's size.
template <class View> View* chartView(const ColorEntries::ChartTarget& target) {
    // The view starts with an empty frame; its three strings tell it which lamps it acts on.
    View* view = View::initWithFrame(QRect());
    view->setString(target.string);
    view->setString2(target.string2);
    view->setString3(target.string3);
    return view;
}

} // namespace

void ColorEntries::addColorTextEntries(Menu& menu, RZLumettaAppDelegate* delegate, const QString& target,
                                       const QString& toolTip) {
    addSubmenuEntry(menu, QStringLiteral("Set with Hex Color"), target, toolTip,
                    lazySubmenu(delegate, [target, toolTip](Menu& submenu, RZLumettaAppDelegate* self) {
                        fillHexSubmenu(submenu, self, target, toolTip);
                    }));
    addSubmenuEntry(menu, QStringLiteral("Set with RGB Color"), target, toolTip,
                    lazySubmenu(delegate, [toolTip](Menu& submenu, RZLumettaAppDelegate* self) {
                        fillRgbSubmenu(submenu, self, toolTip);
                    }));
}

void ColorEntries::addChartEntries(Menu& menu, const QString& heading, const QString& chartTitle,
                                   const ChartTarget& target, int temperatureHolderHeight) {
    menu.addItem(heading);
    menu.addItem(QStringLiteral("    "));

    // The hue/saturation chart is the entry's view itself, the other one sits in a holder.
    auto* chart = chartView<DotView>(target);
    // Pins the chart to the size it has, so the menu neither stretches nor shrinks it.
    chart->setFixedSize(chart->size());
    menu.addItem(chartTitle)->setView(chart);

    menu.addSeparatorItem();
    menu.addItem(QStringLiteral("  Color Temperature   "));
    // Unlike the hue/saturation chart, the temperature chart is centred in a holder 200 wide,
    // whose height the caller picks.
    auto* holder = new ViewHolder(QSize(200, temperatureHolderHeight));
    holder->centre(chartView<DotView2>(target));
    menu.addItem(chartTitle)->setView(holder);
}

MenuItem* ColorEntries::addColorWellEntry(Menu& menu, RZLumettaAppDelegate* delegate, const QString& title,
                                          const QString& toolTip, qint64 tag) {
    QPushButton* button = MenuControls::pushButton(QStringLiteral("Use Color Well"), QSize(180, 25));
    button->setToolTip(toolTip);
    // The tag tells colorWellTarget how to read the tool tip: as a group name for the group tag,
    // otherwise as "All" or a lamp index.
    setControlTag(button, tag);
    connectControl(button, &QPushButton::clicked, delegate, &RZLumettaAppDelegate::buttonClicked);
    auto* holder = new ViewHolder(QSize(200, 40));
    holder->centre(button);
    MenuItem* entry = menu.addItem(title);
    entry->setView(holder);
    return entry;
}
