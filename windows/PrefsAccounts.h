#pragma once

#include <QObject>
#include <QString>

class InterfaceLoader;
class QCheckBox;
class QMessageBox;
class QWidget;
class RZLumettaPrefsDelegate;

// The two news options of the preferences: each checks for an account of its service, tells the
// user in an alert over the preferences window and has the application's delegate poll.
class PrefsAccounts : public QObject {
    Q_OBJECT
public:
    void bindOutlets(InterfaceLoader& loader);
    // The boxes show what is stored.
    void showStoredOptions();

    // Not owned; its owner clears it before it goes.
    void setDelegate(RZLumettaPrefsDelegate* delegate) { m_delegate = delegate; }

    void twitternotification();
    void facebooknotification();

private:
    // Asks the system to renew the social network account's credentials; touches nothing else.
    static void refreshFacebook();
    void facebookAccessAnswered(bool granted, const QString& error, QMessageBox* alert);

    RZLumettaPrefsDelegate* m_delegate = nullptr;
    QWidget* m_window = nullptr;
    QCheckBox* m_twitterButton = nullptr;
    QCheckBox* m_facebookButton = nullptr;
};
