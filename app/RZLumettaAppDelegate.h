#pragma once

#include "app/ModeController.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "windows/RZLumettaPrefsDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class ColorWell;
class DockTile;
class GroupRenameViewController;
class MenuFreshness;
class MenuItem;
class NewsPoller;
class QCheckBox;
class QLineEdit;
class QSlider;
class QWidget;
class RZLumettaPrefsViewController;
class RZWindowController;
class RenameViewController;
class StatusItem;
class TimerWindowController;

// The tray application: launch, the status item and its menu, sleep and wake, the preferences.
// The application makes one from its main interface file and keeps it for the whole run.
class RZLumettaAppDelegate : public QObject,
                             public ApplicationDelegate,
                             public MenuDelegate,
                             public RZLumettaPrefsDelegate {
    Q_OBJECT
public:
    RZLumettaAppDelegate();
    ~RZLumettaAppDelegate() override;

    void applicationDidFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void fileNotifications();
    void receiveSleepNote();
    void receiveWakeNote();
    void preferences();

    // The status menu (StatusMenu.cpp).
    void pingTimerDidFire();
    void toggleMenu();
    void statusItemClick();
    void menuWillOpen(Menu* menu) override;
    void menuDidClose(Menu* menu) override;

    // Colour entry (ColorEntryActions.cpp). Each takes its target from the sender: the tool tip
    // ("All", a group name or a lamp index text) and, for colour wells, the tag.
    void controlTextDidChange(QLineEdit* field);
    void setcolor(QWidget* sender);
    void setcolor2(QWidget* sender);
    void buttonClicked(QWidget* sender);
    void colorAction(ColorWell* well);
    void buttonPressed(QWidget* sender);

    // Switching and brightness (SwitchActions.cpp).
    void sliderDidMove(QSlider* sender);
    void sliderDidMoveAll(QSlider* sender);
    void sliderDidMoveGroup(QSlider* sender);
    void groupOn(MenuItem* sender);
    void groupOff(MenuItem* sender);
    void turnoff(MenuItem* sender);
    void allOn();
    void allOff();

    // Presets and groups (PresetGroupActions.cpp).
    void createPreset();
    void createGroup();
    void applyPreset(MenuItem* sender);
    void checkedBox(QCheckBox* sender);
    void deleteGroup(MenuItem* sender);

    // The preset loop and the random colour mode (Modes.cpp).
    void startloop(MenuItem* sender);
    void stoploop();
    void randomize();
    void randomizestop();
    void loopPreset();
    void loop();
    void random();
    const ModeController& modes() const { return m_modes; }

    // Windows opened from the menu (WindowActions.cpp). Each opening makes a new controller and
    // keeps only the newest of its kind. rename and alarmset read the lamp label from the sender's
    // represented object; renameGroup the group's name from its tool tip and the group from its
    // represented object (a std::shared_ptr<RZLumettaGroup>); alarmsetgroup the group's name from
    // its tool tip.
    void turnblue();
    void rename(MenuItem* sender);
    void renameGroup(MenuItem* sender);
    void alarmsetall(MenuItem* sender);
    void alarmset(MenuItem* sender);
    void alarmsetgroup(MenuItem* sender);
    std::shared_ptr<RZWindowController> dpController() const { return m_dpController; }
    std::shared_ptr<TimerWindowController> timerController() const { return m_timerController; }
    std::shared_ptr<RenameViewController> renameViewController() const { return m_renameViewController; }
    std::shared_ptr<GroupRenameViewController> grouprenameViewController() const { return m_grouprenameViewController; }

    // News polls and flashing (NewsFlash.cpp).
    void startTimers() override;
    void timerFireMethod() override;
    void timerfacebook() override;
    void requestHasFinishedWithData(const QByteArray& data);
    void makeflash(MenuItem* sender);

    QWidget* window() const { return m_window; }
    void setWindow(QWidget* window) { m_window = window; }
    QString colorString() const { return m_colorString; }
    void setColorString(const QString& text) { m_colorString = text; }
    QString colorStringR() const { return m_colorStringR; }
    void setColorStringR(const QString& text) { m_colorStringR = text; }
    QString colorStringG() const { return m_colorStringG; }
    void setColorStringG(const QString& text) { m_colorStringG = text; }
    QString colorStringB() const { return m_colorStringB; }
    void setColorStringB(const QString& text) { m_colorStringB = text; }
    StatusItem* statusItem() const { return m_statusItem.get(); }
    std::shared_ptr<Menu> statusBarMenu() const { return m_statusBarMenu; }
    std::shared_ptr<RZLumettaPrefsViewController> pvc() const { return m_pvc; }
    void setPvc(std::shared_ptr<RZLumettaPrefsViewController> pvc) { m_pvc = std::move(pvc); }

    bool randomizing() const { return m_modes.randomizing(); }
    bool loopmode() const { return m_modes.loopmode(); }

private:
    void createStatusItem();
    void copyBridgeSettingsIntoSuite();
    void showPreferencesOnFirstRun();
    void endModesQuietly();
    // The status menu (StatusMenu.cpp).
    void replaceStatusBarMenu(std::shared_ptr<Menu> menu);
    void popUpFreshMenu();
    void lampReadGaveNoLampList();
    void lampCounted(int reachableLamps);
    // News polls (NewsFlash.cpp): made on first use, a child of this object.
    NewsPoller& newsPoller();
    // Sleep and wake (SleepWake.cpp).
    struct WakeRound;
    void switchOnAfterWake(const std::shared_ptr<WakeRound>& round);
    void endWakeRound();

    QPointer<QWidget> m_window;
    QString m_colorString;
    QString m_colorStringR;
    QString m_colorStringG;
    QString m_colorStringB;
    std::unique_ptr<StatusItem> m_statusItem;
    std::shared_ptr<Menu> m_statusBarMenu;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
    std::unique_ptr<DockTile> m_dockTile;

    // Working state of the lamp entries of the menu.
    std::int32_t m_NumberofActiveLights = 0;
    // Made at launch: the menu a user opens shows what was done before.
    std::unique_ptr<MenuFreshness> m_menuFreshness;
    // The preset loop and the random colour mode; their timers tick into this object.
    ModeController m_modes{this, [this] { loop(); }, [this] { random(); }};

    // The newest window of each kind opened from the menu.
    std::shared_ptr<RZWindowController> m_dpController;
    std::shared_ptr<TimerWindowController> m_timerController;
    std::shared_ptr<RenameViewController> m_renameViewController;
    std::shared_ptr<GroupRenameViewController> m_grouprenameViewController;

    // The news polls and their timers.
    NewsPoller* m_newsPoller = nullptr;

    // The reads that switch the lamps on after the latest wake, tried again until the bridge answers.
    std::shared_ptr<WakeRound> m_wakeRound;
};
