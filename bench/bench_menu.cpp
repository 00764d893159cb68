// Figures for a status menu rebuild with 50 lamps, 10 groups and 20 presets against the simulated
// bridge, which runs on a thread of its own so that the GUI thread's time is the menu's alone:
//   - from the lamp reply's arrival (its bytes in hand) to the last lamp entry appended;
//   - the whole rebuild's work on the GUI thread: the fixed entries and group submenus, all eleven
//     reads with their completions, and the deletion of the menu it replaced.
// And, for 100, 250 and 1000 lamps, the lamp reply's entries appended to a menu that is open, as at
// launch when the menu opens before the bridge answers: this cost has to grow with the lamps, not
// with their square.
#include "app/LampEntries.h"
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZHue.h"
#include "bridge/RZJSONConnection.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/UserDefaults.h"
#include "sim/SimBridge.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int lampCount = 50;
constexpr int groupCount = 10;
constexpr int presetCount = 20;
constexpr int runs = 21;
const QString username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One markdown row: | figure | ours | peer or target | verdict |
void report(const char* figure, const std::vector<double>& times, double targetMilliseconds = 0) {
    const double ours = median(times);
    if (targetMilliseconds > 0)
        std::printf("| %s | %.1f ms | target < %.0f ms | %s |\n", figure, ours, targetMilliseconds,
                    ours < targetMilliseconds ? "met" : "not met");
    else
        std::printf("| %s | %.1f ms | no target | measured |\n", figure, ours);
}

// Runs the event loop until every bridge request has ended and deferred deletions are done.
void settle() {
    while (!RZJSONConnection::activeConnections().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray fullStateReply(const QString& host) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://%1/api/%2").arg(host, username))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// Lamp reply to all entries appended, into a menu that is open: the GUI thread's processor time,
// which the other work of a loaded machine does not stretch.
std::vector<double> appendIntoOpenMenu(const QByteArray& reply, const QString& host, RZLumettaAppDelegate& delegate,
                                       int lamps, int rounds) {
    const LampReadReport quiet{[] {}, [](int) {}};
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        auto menu = Menu::create();
        menu->addItem(QStringLiteral("Quit"), [](MenuItem*) {});
        // The pointer rests on the tray icon, away from the menu it opened.
        QCursor::setPos(menu->qMenu()->screen()->geometry().bottomRight());
        menu->popUp(QPoint(0, 0));
        QCoreApplication::processEvents();
        const double start = threadMilliseconds();
        auto hue = RZHue::initWithHueHost(host, username);
        hue->readFromJSONDictionary(QJsonDocument::fromJson(reply).object());
        appendLampEntries(*menu, hue, &delegate, quiet);
        times.push_back(threadMilliseconds() - start);
        if (menu->numberOfItems() != 1 + lamps * 6 || !menu->isOpen()) {
            std::fprintf(stderr, "the lamp read appended %d entries\n", menu->numberOfItems() - 1);
            std::exit(1);
        }
        menu->close();
        menu.reset();
        settle();
    }
    return times;
}

void fillStores() {
    auto presets = RZLumettaPresetStore::sharedStore();
    for (int i = 0; i < presetCount; ++i)
        presets->createPreset();
    auto groups = RZLumettaGroupStore::sharedStore();
    for (int i = 0; i < groupCount; ++i) {
        QStringList members;
        for (int lamp = i; lamp < lampCount; lamp += groupCount)
            members << QString::number(lamp);
        groups->createGroup()->setLampArray(members);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    QApplication app(argc, argv);

    QThread bridgeThread;
    bridgeThread.start();
    QObject bridgeSide;
    bridgeSide.moveToThread(&bridgeThread);
    SimBridge* sim = nullptr;
    QMetaObject::invokeMethod(
        &bridgeSide,
        [&sim] {
            sim = new SimBridge;
            sim->listen();
            sim->addUser(username);
            for (int lamp = 1; lamp <= lampCount; ++lamp)
                sim->addLight(QStringLiteral("Lamp %1").arg(lamp));
        },
        Qt::BlockingQueuedConnection);
    const QString host = sim->hostWithPort();

    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(host, LumettaHostPrefKey);
    defaults.setObject(username, LumettaAPIUsernamePrefKey);
    fillStores();

    RZLumettaAppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    settle();

    const QByteArray reply = fullStateReply(host);
    const LampReadReport quiet{[] {}, [](int) {}};
    std::vector<double> appends;
    std::vector<double> rebuildsWall;
    std::vector<double> rebuildsWork;
    std::vector<double> synchronousParts;
    for (int run = 0; run < runs; ++run) {
        auto menu = Menu::create();
        QElapsedTimer timer;
        timer.start();
        auto hue = RZHue::initWithHueHost(host, username);
        hue->readFromJSONDictionary(QJsonDocument::fromJson(reply).object());
        appendLampEntries(*menu, hue, &delegate, quiet);
        appends.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (menu->numberOfItems() != lampCount * 6) {
            std::fprintf(stderr, "the lamp read appended %d entries\n", menu->numberOfItems());
            return 1;
        }
        menu.reset();
        settle();

        const double workStart = threadMilliseconds();
        timer.restart();
        delegate.pingTimerDidFire();
        synchronousParts.push_back(double(timer.nsecsElapsed()) / 1e6);
        settle();
        rebuildsWall.push_back(double(timer.nsecsElapsed()) / 1e6);
        rebuildsWork.push_back(threadMilliseconds() - workStart);
    }

    // Medians of the runs.
    report("menu rebuild, 50 lamps 10 groups 20 presets: lamp reply to all entries appended", appends, 30);
    report("menu rebuild, 50 lamps 10 groups 20 presets: synchronous part", synchronousParts);
    report("menu rebuild, 50 lamps 10 groups 20 presets: event-loop work until all reads are in", rebuildsWork);
    report("menu rebuild, 50 lamps 10 groups 20 presets: wall clock until all reads are in", rebuildsWall);

    // Fewer rounds where one takes long.
    const QList<std::pair<int, int>> sizes{{100, runs}, {250, 9}, {1000, 7}};
    std::map<int, double> openAppends;
    int lampsOnBridge = lampCount;
    for (const auto& [lamps, rounds] : sizes) {
        QMetaObject::invokeMethod(
            &bridgeSide,
            [sim, &lampsOnBridge, lamps = lamps] {
                while (lampsOnBridge < lamps)
                    sim->addLight(QStringLiteral("Lamp %1").arg(++lampsOnBridge));
            },
            Qt::BlockingQueuedConnection);
        const auto times = appendIntoOpenMenu(fullStateReply(host), host, delegate, lamps, rounds);
        openAppends[lamps] = median(times);
        const QByteArray figure =
            QStringLiteral("open menu, %1 lamps: lamp reply to all entries appended (processor time)")
                .arg(lamps)
                .toUtf8();
        report(figure.constData(), times);
    }
    const double growth = openAppends[1000] / openAppends[100];
    std::printf("| open menu: 1000 lamps against 100 lamps | %.1f times | target < 10 times | %s |\n", growth,
                growth < 10 ? "met" : "not met");

    QMetaObject::invokeMethod(
        &bridgeSide, [sim] { delete sim; }, Qt::BlockingQueuedConnection);
    bridgeThread.quit();
    bridgeThread.wait();
    return 0;
}
