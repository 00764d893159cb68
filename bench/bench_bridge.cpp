// Figures of the bridge client against peers measured in the same run: a full read of 50 lamps
// over loopback from the simulated bridge in its own process against curl fetching the same URL
// on a new connection each time, and the parse and fill of that document into objects against
// QJsonDocument::fromJson of the same bytes alone.
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"
#include "support/FigureRow.h"
#include "support/Samples.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>

namespace {

constexpr int lampCount = 50;
constexpr double targetRatio = 2.0;
const QString username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// One full read; returns when its completion has run.
void readOnce(const QString& host) {
    QEventLoop loop;
    RZHue::initWithHueHost(host, username)->readWithCompletion([&](std::shared_ptr<RZHue>, std::optional<QString>) {
        loop.quit();
    });
    loop.exec();
}

QByteArray fullStateDocument(const QString& host) {
    QEventLoop loop;
    QByteArray document;
    const auto connection =
        RZJSONConnection::initWithRequest(URLRequest{RZHue::initWithHueHost(host, username)->readURL(), "GET", {}});
    connection->setCompletionBlock([&](const RZJSONResult& result, const std::optional<QString>&) {
        if (const auto* body = std::get_if<QByteArray>(&result))
            document = *body;
        loop.quit();
    });
    connection->start();
    loop.exec();
    return document;
}

// curl's own transfer time of each fetch, one process for all rounds; the simulated bridge closes
// every connection after its reply, so each fetch connects anew.
Bench::Samples curlFetches(const QString& url, int rounds) {
    QStringList arguments{QStringLiteral("--silent"), QStringLiteral("--write-out"),
                          QStringLiteral("%{time_total}\\n")};
    for (int i = 0; i < rounds; ++i)
        arguments << QStringLiteral("--output") << QStringLiteral("/dev/null") << url;
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(-1);
    Bench::Samples samples;
    for (const QByteArray& line : curl.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const double seconds = line.toDouble(&ok);
        if (ok)
            samples.add(seconds * 1e6);
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Bench::SimProcess sim(
        {QStringLiteral("--lights"), QString::number(lampCount), QStringLiteral("--user"), username});
    if (sim.hostWithPort().isEmpty()) {
        QTextStream(stderr) << "bench_bridge: the simulated bridge did not start" << Qt::endl;
        return 1;
    }
    const QString url = RZHue::initWithHueHost(sim.hostWithPort(), username)->readURL().toString();
    const QByteArray document = fullStateDocument(sim.hostWithPort());
    if (document.isEmpty()) {
        QTextStream(stderr) << "bench_bridge: no full state from " << url << Qt::endl;
        return 1;
    }

    // Batches of each in turn, so that a change in the machine's load falls on both alike.
    const int batches = 10;
    const int roundsPerBatch = 50;
    readOnce(sim.hostWithPort()); // warm up the connection machinery
    curlFetches(url, 10);
    Bench::Samples reads;
    Bench::Samples fetches;
    for (int batch = 0; batch < batches; ++batch) {
        reads.addAll(Bench::timeRounds(roundsPerBatch, [&] { readOnce(sim.hostWithPort()); }));
        fetches.addAll(curlFetches(url, roundsPerBatch));
    }
    if (fetches.empty()) {
        QTextStream(stderr) << "bench_bridge: curl gave no figures (scripts/install-deps installs it)" << Qt::endl;
        return 1;
    }
    Bench::printRatioRow(
        QStringLiteral("full-state read, %1 lamps over loopback (median; peer: curl, new connection each)")
            .arg(lampCount),
        reads.median(), fetches.median(), targetRatio);

    // Each round times one of each, in turn.
    const int parseRounds = 3000;
    Bench::Samples fills;
    Bench::Samples parses;
    for (int i = 0; i < parseRounds; ++i) {
        const auto hue = RZHue::initWithHueHost(sim.hostWithPort(), username);
        QElapsedTimer timer;
        timer.start();
        hue->readFromJSONDictionary(QJsonValue(QJsonDocument::fromJson(document).object()));
        fills.addElapsed(timer);
        timer.restart();
        { const QJsonDocument parsed = QJsonDocument::fromJson(document); }
        parses.addElapsed(timer);
    }
    Bench::printRatioRow(
        QStringLiteral("parse and fill, %1-lamp document of %2 bytes (median; peer: QJsonDocument::fromJson alone)")
            .arg(lampCount)
            .arg(document.size()),
        fills.median(), parses.median(), targetRatio);
    return 0;
}
