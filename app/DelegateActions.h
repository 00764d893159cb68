#pragma once

#include "app/RZLumettaAppDelegate.h"
#include "platform/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The status menu's entries and controls send their actions to the delegate. A menu can outlive it
// (a read still appending to it holds the menu), so an entry holds the delegate by a guard and does
// nothing once it is gone; a control's signal is connected with the delegate as context, which ends
// the connection with it.
namespace DelegateActions {

using Delegate = RZLumettaAppDelegate;

// An action that takes the entry as sender.
inline MenuItem::Action entryAction(Delegate* delegate, void (Delegate::*action)(MenuItem*)) {
    return [self = QPointer<Delegate>(delegate), action](MenuItem* sender) {
        if (self)
            (self.data()->*action)(sender);
    };
}

// An action that takes no sender.
inline MenuItem::Action entryAction(Delegate* delegate, void (Delegate::*action)()) {
    return [self = QPointer<Delegate>(delegate), action](MenuItem*) {
        if (self)
            (self.data()->*action)();
    };
}

// An entry whose view is (or holds) the control that sends the action: performing the entry sends
// the action as that control would.
template <class Control> MenuItem::Action entryAction(Delegate* delegate, void (Delegate::*action)(Control*)) {
    return [self = QPointer<Delegate>(delegate), action](MenuItem* sender) {
        QWidget* view = sender->view();
        Control* control = qobject_cast<Control*>(view);
        if (!control && view)
            control = view->template findChild<Control*>();
        if (self && control)
            (self.data()->*action)(control);
    };
}

// The control's signal sends the action with the control as sender.
template <class Control, class Signal, class Sender>
void connectControl(Control* control, Signal signal, Delegate* delegate, void (Delegate::*action)(Sender*)) {
    QObject::connect(control, signal, delegate, [control, delegate, action] { (delegate->*action)(control); });
}

} // namespace DelegateActions
