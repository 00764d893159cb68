// Starting at login: unticking takes the autostart entry away.
#include "windows/PrefsLoginItem.h"

#include "platform/InterfaceLoader.h"
#include "platform/LoginItems.h"

#include <QCheckBox>

PrefsLoginItem::PrefsLoginItem() : m_loginItems(std::make_unique<LoginItems>()) {
    // The watcher is owned here, so it never reports to a pane that is gone.
    QObject::connect(m_loginItems.get(), &LoginItems::changed, m_loginItems.get(), [this] {
        if (m_launchAtLoginCheckbox)
            updateLaunchAtLoginCheckbox();
    });
}

PrefsLoginItem::~PrefsLoginItem() = default;

void PrefsLoginItem::bindOutlets(InterfaceLoader& loader) {
    m_launchAtLoginCheckbox = loader.outlet<QCheckBox>(QStringLiteral("launchAtLoginCheckbox"));
    updateLaunchAtLoginCheckbox();
}

void PrefsLoginItem::startAtLoginClicked() {
    if (m_launchAtLoginCheckbox->isChecked())
        addLoginItem();
    else
        deleteLoginItem();
    // A change that could not be made shows at once, not only when the entry's folder reports.
    updateLaunchAtLoginCheckbox();
}

void PrefsLoginItem::updateLaunchAtLoginCheckbox() {
    m_launchAtLoginCheckbox->setChecked(willLaunchAtLogin());
}

bool PrefsLoginItem::willLaunchAtLogin() const {
    return m_loginItems->containsApplication();
}

void PrefsLoginItem::addLoginItem() {
    m_loginItems->addApplication();
}

void PrefsLoginItem::deleteLoginItem() {
    m_loginItems->removeApplication();
}
