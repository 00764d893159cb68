/*
 * Runs the simulated bridge as a child process and talks to it in two ways. readOutput gathers its
 * standard output, which gives the address it listens on and one line per request it received, and
 * exchange sends HTTP requests to that address. start must succeed before any exchange, because
 * the address stays empty until an output line names it. The state queries build on exchange, and
 * each gives nothing, or an empty object, when the bridge does not answer.
 */
#include "SimBridgeProcess.h"
#include "StopProcess.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

SimBridgeProcess::~SimBridgeProcess() {
    stopProcess(m_process);
}

bool SimBridgeProcess::start(int lamps) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(LUMETTA_BINARY_DIR "/sim/lumetta-bridge-sim"),
                    {"--port", "0", "--lights", QString::number(lamps), "--user", knownUser, "--auto-press-link", "1"});
    if (!m_process.waitForStarted())
        return false;
    return QTest::qWaitFor(
        [this] {
            readOutput();
            return !m_hostWithPort.isEmpty();
        },
        10000);
}

void SimBridgeProcess::readOutput() {
    // A zero wait lets pending output in without blocking; a partial line stays in m_pending until
    // its newline arrives.
    m_process.waitForReadyRead(0);
    m_pending += m_process.readAllStandardOutput();
    static const QRegularExpression bridgeAt(QStringLiteral("^Simulated bridge at (\\S+)$"));
    // For example, "PUT /api/u/lights/1/state {"on":true}" gives method PUT, that path and the
    // JSON as body, while "GET /api/u" gives an empty body.
    static const QRegularExpression request(QStringLiteral("^(GET|PUT|POST|DELETE) (\\S+) ?(.*)$"));
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (const auto match = bridgeAt.match(line); match.hasMatch())
            m_hostWithPort = match.captured(1);
        else if (const auto match = request.match(line); match.hasMatch())
            m_requests << Request{match.captured(1), match.captured(2), match.captured(3)};
    }
}

QList<SimBridgeProcess::Request> SimBridgeProcess::requests() {
    readOutput();
    return m_requests;
}

std::optional<QByteArray> SimBridgeProcess::exchange(const QByteArray& method, const QString& path,
                                                     const QByteArray& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://%1%2").arg(m_hostWithPort, path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ten seconds at most: the loop also quits on this timer, and a reply still unfinished then
    // counts as no answer.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}

std::optional<QJsonObject> SimBridgeProcess::fullState() {
    const auto reply = exchange("GET", "/api/" + knownUser, {});
    if (!reply)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*reply);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QJsonObject SimBridgeProcess::lampState(int number) {
    const auto state = fullState();
    if (!state)
        return {};
    // Each missing key yields an empty object, so an unknown lamp number ends in an empty state.
    return state->value("lights").toObject().value(QString::number(number)).toObject().value("state").toObject();
}

bool SimBridgeProcess::putLampState(int number, const QJsonObject& state) {
    return exchange("PUT", QStringLiteral("/api/%1/lights/%2/state").arg(knownUser).arg(number),
                    QJsonDocument(state).toJson(QJsonDocument::Compact))
        .has_value();
}
