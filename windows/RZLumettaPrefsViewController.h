#pragma once

#include "bridge/RZHueDiscover.h"

#include <QObject>
#include <QString>

#include <memory>

class InterfaceLoader;
class LoginItems;
class PresetsTableModel;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;
class RZHue;
class RZLumettaPrefsDelegate;
class StatusItem;
class Timer;

// The preferences: one controller for the whole run, its window and sheets loaded from the
// interface file of the same name the first time its view is asked for. Its deferred work (the
// first-run wait, the registration retries, bridge replies, the discovery run) is tied to it and
// does nothing once it is gone, so it ends with whoever holds it.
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
    StatusItem* statusItem() const { return m_statusItem; }
    void setStatusItem(StatusItem* statusItem) { m_statusItem = statusItem; }
    // Not owned; its owner clears it before it goes.
    RZLumettaPrefsDelegate* delegate() const { return m_delegate; }
    void setDelegate(RZLumettaPrefsDelegate* delegate) { m_delegate = delegate; }

    QWidget* window() const { return m_window.get(); }
    QDialog* discoverySheet() const { return m_discoverySheet; }
    QLabel* hueBridgeHostLabel() const { return m_hueBridgeHostLabel; }
    QCheckBox* launchAtLoginCheckbox() const { return m_launchAtLoginCheckbox; }
    QCheckBox* useBlackAndWhiteMenuBarIconsCheckbox() const { return m_useBlackAndWhiteMenuBarIconsCheckbox; }
    QCheckBox* sleepMode() const { return m_sleepMode; }
    QTableView* presetsTableView() const { return m_presetsTableView; }
    QPushButton* removePresetButton() const { return m_removePresetButton; }
    QLabel* creditsLabel() const { return m_creditsLabel; }
    QLabel* sourceLinkLabel() const { return m_sourceLinkLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QPushButton* triggerTouchlinkButton() const { return m_triggerTouchlinkButton; }
    QFrame* popoverController() const { return m_popoverController; }
    QLabel* touchlinkStatusLabel() const { return m_touchlinkStatusLabel; }
    QLabel* touchlinkMessageLabel() const { return m_touchlinkMessageLabel; }
    QProgressBar* touchlinkProgressIndicator() const { return m_touchlinkProgressIndicator; }
    QProgressBar* discoveryProgressIndicator() const { return m_discoveryProgressIndicator; }
    QLabel* discoveryStatusLabel() const { return m_discoveryStatusLabel; }
    QPushButton* discoverySaveButton() const { return m_discoverySaveButton; }
    QLabel* successCheckmarkImage() const { return m_successCheckmarkImage; }
    QPushButton* viewDiscoveryLogButton() const { return m_viewDiscoveryLogButton; }
    QDialog* discoveryLogWindow() const { return m_discoveryLogWindow; }
    QPlainTextEdit* discoveryLogTextView() const { return m_discoveryLogTextView; }
    QCheckBox* twitterButton() const { return m_twitterButton; }
    QCheckBox* facebookButton() const { return m_facebookButton; }
    QCheckBox* iCloudButton() const { return m_iCloudButton; }

    std::shared_ptr<RZHueDiscover> dhd() const { return m_dhd; }
    void setDhd(std::shared_ptr<RZHueDiscover> dhd) { m_dhd = std::move(dhd); }
    QString foundHueHost() const { return m_foundHueHost; }
    void setFoundHueHost(const QString& host) { m_foundHueHost = host; }
    // The username the found host accepted; Save stores it with the host.
    QString foundHueUsername() const { return m_foundHueUsername; }
    std::shared_ptr<Timer> timer() const { return m_timer; }
    void setTimer(std::shared_ptr<Timer> timer) { m_timer = std::move(timer); }
    std::shared_ptr<RZHue> touchlinkHue() const { return m_touchlinkHue; }
    void setTouchlinkHue(std::shared_ptr<RZHue> hue) { m_touchlinkHue = std::move(hue); }
    std::shared_ptr<QString> discoveryLog() const { return m_discoveryLog; }
    void setDiscoveryLog(std::shared_ptr<QString> log) { m_discoveryLog = std::move(log); }

    // Actions wired by the interface file; the sender is not read.
    void startDiscovery(QObject* sender = nullptr);
    void saveDiscovery(QObject* sender = nullptr);
    void cancelDiscovery(QObject* sender = nullptr);
    void viewDiscoveryLog(QObject* sender = nullptr);

    void foundHueAt(const QString& host, const std::shared_ptr<QString>& log) override;
    void createUsernameAt(const QString& host);
    void discoveryTimeHasElapsed();

    // The option boxes (PrefsOptions.cpp, PrefsAccounts.cpp): each stores its box's state at once.
    void useBlackAndWhiteMenuBarIconsClicked(QObject* sender = nullptr);
    void switchSleepMode(QObject* sender = nullptr);
    void twitternotification(QObject* sender = nullptr);
    void facebooknotification(QObject* sender = nullptr);
    void icloudswitch(QObject* sender = nullptr);
    // Asks the system to renew the social network account's credentials; touches nothing else.
    static void refreshFacebook();
    // Where the preset and group stores keep their archive files.
    static QString presetArchivePath();
    static QString groupArchivePath();

    // Starting at login (PrefsLoginItem.cpp): the box shows whether the autostart entry is there.
    void startAtLoginClicked(QObject* sender = nullptr);
    void updateLaunchAtLoginCheckbox();
    bool willLaunchAtLogin() const;
    void addLoginItem();
    void deleteLoginItem();

    // The presets table (PrefsPresets.cpp), a view of the shared preset store: one row per preset,
    // every cell its name and editable in place.
    // A name typed into row `row`, taken as it stands (empty or taken by another preset alike).
    void setObjectValue(const QString& value, int row);
    void addPreset(QObject* sender = nullptr);
    void removePreset(QObject* sender = nullptr);
    void tableViewSelected(QObject* sender = nullptr);
    void autosetRemovePresetButtonState();
    // Shows the store's list as it is now; nothing while the view is not loaded.
    void reloadPresetsTable();

    // Touchlink (PrefsTouchlink.cpp).
    void triggerTouchlink(QObject* sender = nullptr);

private:
    RZLumettaPrefsViewController();
    void loadView();
    void bindOutlets(InterfaceLoader& loader);
    void connectActions(const QString& fileName);
    void setUpOptionControls();
    static void storeOption(bool on, const QString& key);
    void setUpAboutTexts();
    void setUpPresetsTable();
    void setUpPopover();
    void facebookAccessAnswered(bool granted, const QString& error, QMessageBox* alert);
    void touchlinkFinished(const std::shared_ptr<RZHue>& hue, bool success, const QString& text);
    void showPopover();
    void startRegistrationRetries(const QString& host);
    void stopRegistrationRetries();
    void stopAndDropDiscoverer();
    void closeDiscoverySheet();
    void registrationAccepted(const std::shared_ptr<RZHue>& hue);
    // One run of the retry timer. It ends with the first attempt whose read shows the username
    // accepted, or when the retries are stopped; what its attempts still under way bring back then
    // changes nothing, and a username the bridge names after the acceptance is not stored.
    struct RegistrationRound {
        bool ended = false;
        bool accepted = false;
    };
    void registrationRefused(const std::shared_ptr<RZHue>& attempt, const std::shared_ptr<RegistrationRound>& round);
    void appendToLog(const QString& line);
    QString usernameFor(const QString& host) const;

    bool m_firstRun = false;
    StatusItem* m_statusItem = nullptr;
    RZLumettaPrefsDelegate* m_delegate = nullptr;

    std::unique_ptr<QWidget> m_window;
    QWidget* m_view = nullptr;
    QDialog* m_discoverySheet = nullptr;
    QLabel* m_hueBridgeHostLabel = nullptr;
    QCheckBox* m_launchAtLoginCheckbox = nullptr;
    QCheckBox* m_useBlackAndWhiteMenuBarIconsCheckbox = nullptr;
    QCheckBox* m_sleepMode = nullptr;
    QTableView* m_presetsTableView = nullptr;
    QPushButton* m_removePresetButton = nullptr;
    QLabel* m_creditsLabel = nullptr;
    QLabel* m_sourceLinkLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QPushButton* m_triggerTouchlinkButton = nullptr;
    QFrame* m_popoverController = nullptr;
    QLabel* m_touchlinkStatusLabel = nullptr;
    QLabel* m_touchlinkMessageLabel = nullptr;
    QProgressBar* m_touchlinkProgressIndicator = nullptr;
    QProgressBar* m_discoveryProgressIndicator = nullptr;
    QLabel* m_discoveryStatusLabel = nullptr;
    QPushButton* m_discoverySaveButton = nullptr;
    QLabel* m_successCheckmarkImage = nullptr;
    QPushButton* m_viewDiscoveryLogButton = nullptr;
    QDialog* m_discoveryLogWindow = nullptr;
    QPlainTextEdit* m_discoveryLogTextView = nullptr;
    QCheckBox* m_twitterButton = nullptr;
    QCheckBox* m_facebookButton = nullptr;
    QCheckBox* m_iCloudButton = nullptr;

    std::shared_ptr<RZHueDiscover> m_dhd;
    QString m_foundHueHost;
    QString m_foundHueUsername;
    // The username a bridge made up for us during registration, not stored until Save.
    struct Pairing {
        QString host;
        QString username;
    };
    Pairing m_pairing;
    std::shared_ptr<Timer> m_timer;
    std::shared_ptr<RegistrationRound> m_registrationRound = std::make_shared<RegistrationRound>();
    std::shared_ptr<RZHue> m_touchlinkHue;
    std::shared_ptr<QString> m_discoveryLog = std::make_shared<QString>();

    std::unique_ptr<LoginItems> m_loginItems;
    PresetsTableModel* m_presetsModel = nullptr;
};
