#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

class QTcpServer;
class QTcpSocket;

// One request as the simulated bridge received it. `body` is the parsed JSON body, Undefined
// when the body is empty or not JSON.
struct SimRequest {
    QString method;
    QString path;
    QByteArray rawBody;
    QJsonValue body;
};

// How the simulated bridge misbehaves, for every request until changed.
enum class SimFault {
    None,
    Drop,          // read the request, never answer, keep the connection open
    CloseAtOnce,   // close the connection without a byte of reply
    CloseMidReply, // announce the whole body, send half of it, close
};

// The kinds of lamp a bridge holds, by what their state takes.
enum class SimLampKind {
    Color,            // hue, saturation, xy and colour temperature
    ColorTemperature, // white light from warm to cool: colour temperature only
    Dimmable,         // brightness only
};

// A Hue bridge's v1 REST interface on 127.0.0.1, for tests and for trying the application
// without hardware. Answers as today's bridges do: a registration that proposes a username is
// refused (error 6), and one made while the link button is pressed returns a username the bridge
// generated; a lamp refuses state keys it has no use for (error 6) and, while it is off, any
// brightness or colour that does not come with "on": true (error 201); names, descriptions and
// schedule times out of range get error 7; touchlink starts through PUT /config.
class SimBridge : public QObject {
    Q_OBJECT
public:
    explicit SimBridge(QObject* parent = nullptr);
    ~SimBridge() override;

    // Port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString hostWithPort() const; // "127.0.0.1:PORT"

    // Lamps. addLight gives the next free number when `number` is 0 and returns the number used.
    // Without a kind, lamps 1, 2 and 3 are a colour, a colour-temperature and a dimmable lamp, and
    // so on in turn.
    int addLight(const QString& name, int number = 0);
    int addLight(const QString& name, int number, SimLampKind kind);
    static SimLampKind defaultKind(int number);
    void removeLight(int number);
    void setReachable(int number, bool reachable);
    QJsonObject light(int number) const;                      // the lamp's object as the full state lists it
    void setLightState(int number, const QJsonObject& state); // merged into the lamp's "state"

    void setBridgeName(const QString& name);
    QJsonObject schedules() const;

    // Users and the link button. The button stays pressed for 30 seconds, as on a bridge. A request
    // names its user in the path, percent-encoded as a URL carries any text.
    void addUser(const QString& username);
    QStringList users() const;
    void pressLinkButton();
    bool linkButtonPressed() const;
    // true: accept and keep a proposed username, as bridges before 2016 did.
    void setKeepsProposedUsername(bool keeps);
    void setAutoPressLinkAfter(double seconds); // press that long after the first refused registration; < 0 never
    // The username an accepted registration hands out instead of one made up; empty goes back to
    // making them up. Its reply spells any text as Qt's JSON writer does: a lone half of a surrogate
    // pair as "\ud800".
    void setHandedOutUsername(const QString& username);

    // The web discovery service's answer, served at GET /; by default one entry naming this bridge.
    void setNupnpEntries(const QJsonArray& entries);

    // Faults.
    void setFault(SimFault fault);
    // Every reply waits this long, as a busy bridge answers.
    void setReplyDelay(int milliseconds);
    // Every request with this method and path gets this status and body instead (garbage, HTTP errors).
    void setReplyOverride(const QString& method, const QString& path, int status, const QByteArray& body);
    void clearReplyOverrides();

    QList<SimRequest> requests() const;
    // The error entries of every reply sent since the last clearRequests(), oldest first: what the
    // bridge refused.
    QList<QJsonObject> errorsAnswered() const;
    void clearRequests();

signals:
    // Emitted before the request is answered, so a handler may still change how it is answered
    // (delay, faults, overrides, the link button).
    void requestReceived(const SimRequest& request);

private:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
    };
    struct Override {
        QString method;
        QString path;
        Reply reply;
    };

    int nextLightNumber() const;
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    std::optional<SimRequest> takeRequest(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const SimRequest& request);
    void send(QTcpSocket* socket, const Reply& reply);
    Reply route(const SimRequest& request);
    Reply fullState() const;
    Reply registration(const SimRequest& request);
    std::optional<Reply> refusedLampRequest(int number, const QString& address, const QJsonValue& body) const;
    Reply lightStateChange(int number, const QJsonValue& body);
    Reply lightChange(int number, const QJsonValue& body);
    Reply scheduleCreation(const QJsonValue& body);
    Reply configChange(const QJsonValue& body);
    Reply descriptionDocument() const;
    QJsonArray defaultNupnpEntries() const;
    QJsonObject config() const;
    static Reply json(const QJsonValue& value, int status = 200);
    static QJsonObject errorEntry(int type, const QString& address, const QString& description);

    QTcpServer* m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QMap<int, QJsonObject> m_lights;
    QJsonObject m_schedules;
    QString m_bridgeName = QStringLiteral("Philips hue");
    QSet<QString> m_users;
    QTimer m_linkButton;
    bool m_keepsProposedUsername = false;
    QString m_handedOutUsername;
    double m_autoPressLinkAfter = -1;
    bool m_autoPressArmed = true;
    std::optional<QJsonArray> m_nupnpEntries;
    SimFault m_fault = SimFault::None;
    int m_replyDelay = 0;
    QList<Override> m_overrides;
    QList<SimRequest> m_requests;
    QList<QJsonObject> m_errorsAnswered;
};
