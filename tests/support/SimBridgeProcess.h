#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// lumetta-bridge-sim in a process of its own on 127.0.0.1, as the application meets a bridge:
// started on a free port, watched through the request lines it prints, and asked for its state
// over HTTP like any other client.
class SimBridgeProcess {
public:
    struct Request {
        QString method;
        QString path;
        QString body;
    };

    // A username the bridge knows from the start, for tests that begin with a paired bridge.
    static inline const QString knownUser = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

    SimBridgeProcess() = default;
    ~SimBridgeProcess();
    SimBridgeProcess(const SimBridgeProcess&) = delete;
    SimBridgeProcess& operator=(const SimBridgeProcess&) = delete;

    // Starts the bridge with that many lamps ("Living Room", "Kitchen", "Desk", ...); its link
    // button presses itself a second after the first refused registration. False when it did not
    // come up within 10 s.
    bool start(int lamps);
    QString hostWithPort() const { return m_hostWithPort; }

    // Every request received so far, oldest first.
    QList<Request> requests();
    // The full state as the bridge's API gives it to the known user; nothing when it did not answer.
    std::optional<QJsonObject> fullState();
    // The "state" object of lamp number (1 for the first lamp); empty when there is none.
    QJsonObject lampState(int number);
    // Sets state keys of a lamp as another client would.
    bool putLampState(int number, const QJsonObject& state);

private:
    void readOutput();
    std::optional<QByteArray> exchange(const QByteArray& method, const QString& path, const QByteArray& body);

    QProcess m_process;
    QString m_hostWithPort;
    QByteArray m_pending;
    QList<Request> m_requests;
};
