// "Preferences...": always the one controller made at launch.
#include "app/RZLumettaAppDelegate.h"

#include "platform/Application.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QWidget>

void RZLumettaAppDelegate::preferences() {
    Application::shared().activateIgnoringOtherApps(true);
    QWidget* window = m_pvc->view()->window();
    Application::setJoinsAllSpaces(window);
    Application::orderFront(window);
}
