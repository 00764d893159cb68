// The single-lamp, alarm and rename windows opened from the menu.
#include "app/RZLumettaAppDelegate.h"

#include "model/LampTarget.h"
#include "model/RZLumettaGroup.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "windows/GroupRenameViewController.h"
#include "windows/RZWindowController.h"
#include "windows/RenameViewController.h"
#include "windows/TimerWindowController.h"

#include <functional>

namespace {

// A new controller from the interface file named after its class replaces the one kept before;
// a window still open stays open (its controller holds itself while it is).
template <class Controller>
void openWindow(std::shared_ptr<Controller>& kept, const std::function<void(Controller&)>& giveTarget) {
    // The application is brought to the front before the window is made and shown.
    Application::shared().activateIgnoringOtherApps(true);
    // The interface name is the class name taken from the meta object, so each controller type
    // loads the file named after its own class.
    kept = Controller::initWithWindowNibName(QString::fromLatin1(Controller::staticMetaObject.className()));
    // The target is given before showWindow, so the window has its name or group from its first
    // display.
    giveTarget(*kept);
    kept->showWindow();
}

QString representedText(const MenuItem* sender) {
    // A null sender gives an empty string, and the window is still opened with it as its name.
    return sender ? sender->representedObject().toString() : QString();
}

// Group entries carry their name in the tool tip, while lamp entries carry their label as
// represented object.
QString toolTipText(const MenuItem* sender) {
    return sender ? sender->toolTip() : QString();
}

} // namespace

void RZLumettaAppDelegate::turnblue() {
    endModesQuietly();
    // The running modes are ended before the colour window opens. This controller gets no target.
    openWindow<RZWindowController>(m_dpController, [](RZWindowController&) {});
}

void RZLumettaAppDelegate::rename(MenuItem* sender) {
    const QString label = representedText(sender);
    openWindow<RenameViewController>(m_renameViewController,
                                     [&label](RenameViewController& controller) { controller.setName(label); });
}

void RZLumettaAppDelegate::renameGroup(MenuItem* sender) {
    const QString name = toolTipText(sender);
    // A null sender, or an object that holds no group, gives a null group, and the controller is
    // still handed that.
    const auto group = sender ? sender->representedObject().value<std::shared_ptr<RZLumettaGroup>>() : nullptr;
    openWindow<GroupRenameViewController>(m_grouprenameViewController,
                                          [&name, &group](GroupRenameViewController& controller) {
                                              controller.setName(name);
                                              controller.setMyGroup(group);
                                          });
}

void RZLumettaAppDelegate::alarmsetall(MenuItem*) {
    // All three alarm actions share the one timer controller, so a new alarm window replaces the
    // kept one whatever it was opened for.
    openWindow<TimerWindowController>(
        m_timerController, [](TimerWindowController& controller) { controller.setName(LampTarget::allText); });
}

void RZLumettaAppDelegate::alarmset(MenuItem* sender) {
    const QString label = representedText(sender);
    openWindow<TimerWindowController>(m_timerController,
                                      [&label](TimerWindowController& controller) { controller.setName(label); });
}

void RZLumettaAppDelegate::alarmsetgroup(MenuItem* sender) {
    const QString name = toolTipText(sender);
    openWindow<TimerWindowController>(m_timerController, [&name](TimerWindowController& controller) {
        // Group alarms set the group marker through setName2 before the group's name. Lamp and
        // all-lamp alarms leave setName2 as a new controller has it.
        controller.setName2(LampTarget::groupMarker);
        controller.setName(name);
    });
}
