// Figures for the bridge client: reading a 50-lamp full state into objects, writing one lamp's
// pending changes to its request body, and one full read over loopback from the simulated bridge.
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZJSONConnection.h"
#include "sim/SimBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int lampCount = 50;
const QString username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

struct Figures {
    double medianMicroseconds;
    double meanMicroseconds;
};

template <class Work> Figures measure(int rounds, Work work) {
    std::vector<double> samples;
    samples.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(timer.nsecsElapsed() / 1000.0);
    }
    double total = 0;
    for (double sample : samples)
        total += sample;
    std::sort(samples.begin(), samples.end());
    return Figures{samples[samples.size() / 2], total / samples.size()};
}

void print(const char* what, int rounds, const Figures& figures) {
    QTextStream(stdout) << what << ": median " << QString::number(figures.medianMicroseconds, 'f', 2) << " us, mean "
                        << QString::number(figures.meanMicroseconds, 'f', 2) << " us over " << rounds << " rounds"
                        << Qt::endl;
}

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
        RZJSONConnection::initWithRequest(URLRequest{QUrl("http://" + host + "/api/" + username), "GET", {}});
    connection->setCompletionBlock([&](const RZJSONResult& result, const std::optional<QString>&) {
        if (const auto* body = std::get_if<QByteArray>(&result))
            document = *body;
        loop.quit();
    });
    connection->start();
    loop.exec();
    return document;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimBridge sim;
    sim.listen();
    sim.addUser(username);
    for (int i = 1; i <= lampCount; ++i)
        sim.addLight(QStringLiteral("Lamp %1").arg(i));

    const QByteArray document = fullStateDocument(sim.hostWithPort());
    QTextStream(stdout) << "full-state document of " << lampCount << " lamps: " << document.size() << " bytes"
                        << Qt::endl;

    const int parseRounds = 2000;
    print("read 50-lamp full state into objects (parse + fill)", parseRounds, measure(parseRounds, [&] {
              const auto hue = RZHue::initWithHueHost(sim.hostWithPort(), username);
              hue->readFromJSONDictionary(QJsonDocument::fromJson(document).object());
          }));

    const auto light = RZHueLight::init();
    light->setOn(true);
    light->setBrightness(200);
    light->setHue(46410);
    light->setSaturation(255);
    const int bodyRounds = 100000;
    QByteArray body;
    print("write one lamp's pending changes to its request body", bodyRounds,
          measure(bodyRounds, [&] { body = light->requestBody(); }));

    const int readRounds = 300;
    readOnce(sim.hostWithPort()); // warm up the connection machinery
    print("one full read over loopback from the simulated bridge", readRounds,
          measure(readRounds, [&] { readOnce(sim.hostWithPort()); }));
    return 0;
}
