// Launch figures against a bare Qt Widgets program that only shows a tray icon, both started
// afresh for every round: the time from starting the process to its first menu, with every bridge
// read of that menu answered by the simulated bridge (50 lamps, its own process), and the resident
// memory at that moment. Then the time from Quit, with the single-lamp, alarm and rename windows
// open, to the end of the process, against its limit.
#include "app/RZLumettaAppDelegate.h"
#include "bridge/RZJSONConnection.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/UserDefaults.h"
#include "support/FigureRow.h"
#include "support/ResidentMemory.h"
#include "support/Samples.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int lampCount = 50;
constexpr int rounds = 10;
constexpr double memoryLimit = 60.0 * 1024 * 1024;
constexpr int launchMilliseconds = 30000;
constexpr double quitLimit = 1e6;
const QString username = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const char* childFlag = "--child";
const char* quittingChildFlag = "--child-quitting";

// The application as its main routine starts it; "ready" once the launch has built the menu and
// no bridge read of it is still running. A quitting child then opens the windows a user may have
// open and quits as the menu's Quit does, saying "quitting" first.
int runApplication(int argc, char** argv, bool quitting) {
    return Application::main(argc, argv, [quitting] {
        auto delegate = std::make_unique<RZLumettaAppDelegate>();
        delegate->setWindow(Application::shared().window());
        auto* poll = new QTimer(&Application::shared());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, quitting, launched = delegate.get()] {
            if (!launched->statusBarMenu() || !RZJSONConnection::activeConnections().isEmpty())
                return;
            poll->stop();
            if (!quitting) {
                QTextStream(stdout) << "ready" << Qt::endl;
                return;
            }
            launched->turnblue();
            launched->alarmset(nullptr);
            launched->rename(nullptr);
            QTextStream(stdout) << "quitting" << Qt::endl;
            Application::shared().terminate();
        });
        poll->start(0);
        return delegate;
    });
}

// Reads the process's output up to the line wanted; the lines before it go into log.
bool readUpTo(QProcess& process, const QByteArray& wanted, QByteArray& log) {
    do {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (line.trimmed() == wanted)
                return true;
            log += line;
        }
    } while (process.waitForReadyRead(launchMilliseconds));
    return false;
}

struct Launch {
    double microseconds = 0;
    double residentBytes = 0;
};

std::optional<Launch> launchOnce(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<Launch> launch;
    QByteArray log; // shown only when the program never gets ready
    if (readUpTo(process, "ready", log))
        launch = Launch{double(timer.nsecsElapsed()) / 1000.0, Bench::residentBytes(process.processId())};
    else
        QTextStream(stderr) << program << " did not get ready:\n" << log << Qt::endl;
    process.terminate();
    if (!process.waitForFinished(launchMilliseconds))
        process.kill();
    return launch;
}

std::optional<std::pair<Bench::Samples, Bench::Samples>> launches(const QString& program, const QStringList& arguments,
                                                                  const QProcessEnvironment& environment) {
    Bench::Samples times;
    Bench::Samples memory;
    launchOnce(program, arguments, environment); // warm the file cache
    for (int i = 0; i < rounds; ++i) {
        const auto launch = launchOnce(program, arguments, environment);
        if (!launch)
            return std::nullopt;
        times.add(launch->microseconds);
        memory.add(launch->residentBytes);
    }
    return std::make_pair(times, memory);
}

// From the quitting child's Quit to the end of its process; nothing when it does not end.
std::optional<double> quitOnce(const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(quittingChildFlag)});
    QByteArray log;
    const bool quitting = readUpTo(process, "quitting", log);
    QElapsedTimer timer;
    timer.start();
    if (quitting && process.waitForFinished(launchMilliseconds))
        return double(timer.nsecsElapsed()) / 1000.0;
    QTextStream(stderr) << "bench_launch: the program " << (quitting ? "did not end after Quit" : "did not quit")
                        << ":\n"
                        << log << Qt::endl;
    process.kill();
    process.waitForFinished();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    for (const char* flag : {childFlag, quittingChildFlag}) {
        if (argc > 1 && qstrcmp(argv[argc - 1], flag) == 0)
            return runApplication(argc - 1, argv, flag == quittingChildFlag);
    }

    QCoreApplication app(argc, argv);
    const Bench::SimProcess sim(
        {QStringLiteral("--lights"), QString::number(lampCount), QStringLiteral("--user"), username});
    QTemporaryDir home;
    if (sim.hostWithPort().isEmpty() || !home.isValid()) {
        QTextStream(stderr) << "bench_launch: the simulated bridge did not start" << Qt::endl;
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(sim.hostWithPort(), LumettaHostPrefKey);
    defaults.setObject(username, LumettaAPIUsernamePrefKey);
    defaults.synchronize();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing but the simulated bridge is reached: discovery and the buses point nowhere. Each
    // round's copy takes the one-copy lock in the data folder of this run's own, so that neither
    // a user's copy nor another run keeps it from starting.
    environment.insert(QStringLiteral("LUMETTA_DISCOVERY_URL"), QStringLiteral("http://127.0.0.1:9/"));
    environment.insert(QStringLiteral("LUMETTA_SSDP_TARGET"), QStringLiteral("127.0.0.1:9"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/lumetta-bench-system-bus"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/lumetta-bench-session-bus"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default platform"));

    const auto ours = launches(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag)}, environment);
    const auto peer = launches(QStringLiteral(LUMETTA_PEER_BARE_TRAY_PATH), {}, environment);
    if (!ours || !peer) {
        QTextStream(stderr) << "bench_launch: a program did not report ready" << Qt::endl;
        return 1;
    }
    const double launchRatio = ours->first.median() / peer->first.median();
    Bench::printRow(QStringLiteral("launch to the first menu, %1 lamps, %2 (median; peer: bare tray icon program)")
                        .arg(lampCount)
                        .arg(platform),
                    Bench::microseconds(ours->first.median()), Bench::microseconds(peer->first.median()),
                    QStringLiteral("%1x").arg(launchRatio, 0, 'f', 2));
    const double memory = ours->second.median();
    Bench::printRow(QStringLiteral("resident memory with the first menu built, %1 lamps (peer: bare tray icon program)")
                        .arg(lampCount),
                    Bench::megabytes(memory), Bench::megabytes(peer->second.median()),
                    QStringLiteral("%1x; target < %2: %3")
                        .arg(memory / peer->second.median(), 0, 'f', 2)
                        .arg(Bench::megabytes(memoryLimit),
                             memory < memoryLimit ? QStringLiteral("met") : QStringLiteral("NOT met")));

    Bench::Samples quits;
    for (int i = 0; i < rounds; ++i) {
        const auto quit = quitOnce(environment);
        if (!quit)
            return 1;
        quits.add(*quit);
    }
    Bench::printLimitRow(QStringLiteral("Quit with the single-lamp, alarm and rename windows open, to the end of the "
                                        "process (median)"),
                         quits.median(), quitLimit, Bench::microseconds);
    return 0;
}
