#pragma once

#include "platform/Application.h"
#include "windows/RZLumettaPrefsDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class Menu;
class MenuItem;
class QWidget;
class RZLumettaPrefsViewController;
class StatusItem;
class Timer;

// The tray application: launch, the status item and its menu, sleep and wake, the preferences.
// The application makes one from its main interface file and keeps it for the whole run.
class RZLumettaAppDelegate : public QObject, public ApplicationDelegate, public RZLumettaPrefsDelegate {
public:
    RZLumettaAppDelegate();
    ~RZLumettaAppDelegate() override;

    void applicationDidFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void fileNotifications();
    void receiveSleepNote();
    void receiveWakeNote();
    void preferences();

    void pingTimerDidFire();
    void toggleMenu();
    void startTimers() override;
    void timerFireMethod() override;
    void timerfacebook() override;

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

    bool randomizing() const { return m_randomizing; }
    bool loopmode() const { return m_loopmode; }

private:
    void createStatusItem();
    void copyBridgeSettingsIntoSuite();
    void showPreferencesOnFirstRun();
    void endModesQuietly();

    QPointer<QWidget> m_window;
    QString m_colorString;
    QString m_colorStringR;
    QString m_colorStringG;
    QString m_colorStringB;
    std::unique_ptr<StatusItem> m_statusItem;
    std::shared_ptr<Menu> m_statusBarMenu;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;

    // Working state of the lamp entries of the menu and of the random colour and preset loop modes.
    std::shared_ptr<Timer> m_timer;
    MenuItem* m_itemImage = nullptr;
    MenuItem* m_itemImageBroken = nullptr;
    bool m_randomizing = false;
    std::int32_t m_NumberofActiveLights = 0;
    std::shared_ptr<Timer> m_looptimer;
    bool m_loopmode = false;
    std::int64_t m_counter = 0;
};
