#pragma once

#include "bridge/RZHueDiscover.h"

#include <QObject>
#include <QString>

#include <memory>

class PrefsAccounts;
class PrefsDiscovery;
class PrefsLoginItem;
class PrefsOptions;
class PrefsPresets;
class PrefsTouchlink;
class QWidget;
class RZHue;
class RZLumettaPrefsDelegate;
class StatusItem;
class Timer;

// The preferences: one controller for the whole run, its window and sheets loaded from the
// interface file of the same name the first time its view is asked for. It hands each action to
// the pane that owns its controls and state: the bridge's discovery and registration, the
// options, the news accounts, starting at login, the presets table and touchlink. Deferred work
// is tied to the controller or its panes and does nothing once they are gone, so it ends with
// whoever holds the controller.
class RZLumettaPrefsViewController : public QObject, public RZHueDiscoverDelegate {
    Q_OBJECT
public:
    // Also starts watching the login items, for the life of the controller.
    static std::shared_ptr<RZLumettaPrefsViewController> init();
    ~RZLumettaPrefsViewController() override;

    // The view loads the interface file on first use.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    bool firstRun() const { return m_firstRun; }
    void setFirstRun(bool firstRun) { m_firstRun = firstRun; }
    void setStatusItem(StatusItem* statusItem);
    // Not owned; its owner clears it before it goes.
    void setDelegate(RZLumettaPrefsDelegate* delegate);

    // Discovery and registration. Actions wired by the interface file take a sender they do not read.
    std::shared_ptr<RZHueDiscover> dhd() const;
    QString foundHueHost() const;
    // The username the found host accepted; Save stores it with the host.
    QString foundHueUsername() const;
    std::shared_ptr<Timer> timer() const;
    std::shared_ptr<QString> discoveryLog() const;
    void startDiscovery(QObject* sender = nullptr);
    void saveDiscovery(QObject* sender = nullptr);
    void cancelDiscovery(QObject* sender = nullptr);
    void viewDiscoveryLog(QObject* sender = nullptr);
    void foundHueAt(const QString& host, const std::shared_ptr<QString>& log) override;

    // The option boxes: each stores its box's state at once.
    void useBlackAndWhiteMenuBarIconsClicked(QObject* sender = nullptr);
    void switchSleepMode(QObject* sender = nullptr);
    void icloudswitch(QObject* sender = nullptr);
    void twitternotification(QObject* sender = nullptr);
    void facebooknotification(QObject* sender = nullptr);
    void startAtLoginClicked(QObject* sender = nullptr);
    bool willLaunchAtLogin() const;

    // The presets table.
    void setObjectValue(const QString& value, int row);
    void addPreset(QObject* sender = nullptr);
    void removePreset(QObject* sender = nullptr);
    void tableViewSelected(QObject* sender = nullptr);
    void reloadPresetsTable();

    void triggerTouchlink(QObject* sender = nullptr);
    std::shared_ptr<RZHue> touchlinkHue() const;

private:
    RZLumettaPrefsViewController();
    void loadView();
    void connectActions(const QString& fileName);

    bool m_firstRun = false;
    QWidget* m_view = nullptr;
    const std::unique_ptr<PrefsDiscovery> m_discovery;
    const std::unique_ptr<PrefsOptions> m_options;
    const std::unique_ptr<PrefsAccounts> m_accounts;
    const std::unique_ptr<PrefsLoginItem> m_loginItem;
    const std::unique_ptr<PrefsPresets> m_presets;
    const std::unique_ptr<PrefsTouchlink> m_touchlink;
    // Last, so that the controls are gone before the panes that point at them.
    std::unique_ptr<QWidget> m_window;
};
