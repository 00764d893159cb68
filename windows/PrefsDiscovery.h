#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InterfaceLoader;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class RZHue;
class RZHueDiscover;
class Timer;

// The bridge part of the preferences: the stored host, and the discovery sheet with the
// press-link registration at the bridge that discovery reports (PrefsRegistration.cpp). Its
// deferred work (the discovery run, bridge replies, the retries) is tied to it.
class PrefsDiscovery : public QObject {
    Q_OBJECT
public:
    // Takes its controls from the loaded interface file and shows the stored host.
    void bindOutlets(InterfaceLoader& loader);

    std::shared_ptr<RZHueDiscover> dhd() const { return m_dhd; }
    QString foundHueHost() const { return m_foundHueHost; }
    // The username the found host accepted; Save stores it with the host.
    QString foundHueUsername() const { return m_foundHueUsername; }
    std::shared_ptr<Timer> timer() const { return m_timer; }
    std::shared_ptr<QString> discoveryLog() const { return m_discoveryLog; }

    void startDiscovery();
    void saveDiscovery();
    void cancelDiscovery();
    void viewDiscoveryLog();

    void foundHueAt(const QString& host, const std::shared_ptr<QString>& log);

private:
    void createUsernameAt(const QString& host);
    void discoveryTimeHasElapsed();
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

    QDialog* m_discoverySheet = nullptr;
    QLabel* m_hueBridgeHostLabel = nullptr;
    QProgressBar* m_discoveryProgressIndicator = nullptr;
    QLabel* m_discoveryStatusLabel = nullptr;
    QPushButton* m_discoverySaveButton = nullptr;
    QLabel* m_successCheckmarkImage = nullptr;
    QPushButton* m_viewDiscoveryLogButton = nullptr;
    QDialog* m_discoveryLogWindow = nullptr;
    QPlainTextEdit* m_discoveryLogTextView = nullptr;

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
    std::shared_ptr<QString> m_discoveryLog = std::make_shared<QString>();
};
