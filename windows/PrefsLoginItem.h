#pragma once

#include <memory>

class InterfaceLoader;
class LoginItems;
class QCheckBox;

// Starting at login: the box shows whether the autostart entry is there, also after a change made
// elsewhere, which the pane watches for from its creation on.
class PrefsLoginItem {
public:
    PrefsLoginItem();
    ~PrefsLoginItem();

    // Takes the box from the loaded interface file and shows the entry.
    void bindOutlets(InterfaceLoader& loader);

    void startAtLoginClicked();
    bool willLaunchAtLogin() const;

private:
    void updateLaunchAtLoginCheckbox();
    void addLoginItem();
    void deleteLoginItem();

    std::unique_ptr<LoginItems> m_loginItems;
    QCheckBox* m_launchAtLoginCheckbox = nullptr;
};
