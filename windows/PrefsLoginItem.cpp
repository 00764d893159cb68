// Starting at login: the box shows whether the autostart entry is there, also after a change made
// elsewhere; unticking takes the entry away.
#include "windows/RZLumettaPrefsViewController.h"

#include "platform/LoginItems.h"

#include <QCheckBox>

void RZLumettaPrefsViewController::startAtLoginClicked(QObject*) {
    if (m_launchAtLoginCheckbox->isChecked())
        addLoginItem();
    else
        deleteLoginItem();
    // A change that could not be made shows at once, not only when the entry's folder reports.
    updateLaunchAtLoginCheckbox();
}

void RZLumettaPrefsViewController::updateLaunchAtLoginCheckbox() {
    m_launchAtLoginCheckbox->setChecked(willLaunchAtLogin());
}

bool RZLumettaPrefsViewController::willLaunchAtLogin() const {
    return m_loginItems->containsApplication();
}

void RZLumettaPrefsViewController::addLoginItem() {
    m_loginItems->addApplication();
}

void RZLumettaPrefsViewController::deleteLoginItem() {
    m_loginItems->removeApplication();
}
