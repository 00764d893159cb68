// lumetta-bridge-sim: a simulated Hue bridge on 127.0.0.1 for trying Lumetta without hardware.
#include "sim/SimBridge.h"
#include "sim/SsdpResponder.h"
#include "sim/TouchlinkServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {

// Names for the first five demo lamps; any further lamps are numbered instead.
const QStringList demoLampNames{QStringLiteral("Living Room"), QStringLiteral("Kitchen"), QStringLiteral("Desk"),
                                QStringLiteral("Hallway"), QStringLiteral("Bedroom")};

QString demoLampName(int index) {
    // Past the list, lamps are numbered from one, so index 5 gives "Lamp 6".
    return index < demoLampNames.size() ? demoLampNames.at(index) : QStringLiteral("Lamp %1").arg(index + 1);
}

void printRequest(const SimRequest& request) {
    QTextStream out(stdout);
    out << request.method << ' ' << request.path;
    if (!request.rawBody.isEmpty())
        out << ' ' << QString::fromUtf8(request.rawBody);
    // Prints one line per request, with the raw body appended when there is one, e.g. "PUT
    // /api/x/lights/1/state {...}".
    out << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumetta-bridge-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated Hue bridge on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("HTTP port; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption lightsOption(
        QStringLiteral("lights"),
        QStringLiteral("Number of demo lamps: a colour, a colour-temperature and a dimmable lamp, in turn."),
        QStringLiteral("N"), QStringLiteral("3"));
    // This option has no default; when it is left unset, auto-press stays unarmed and only a press
    // started elsewhere opens the link window.
    const QCommandLineOption autoPressOption(
        QStringLiteral("auto-press-link"),
        QStringLiteral("Press the link button this long after the first refused registration."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption keepProposedOption(
        QStringLiteral("keep-proposed-username"),
        QStringLiteral("Accept and keep a username the client proposes, as bridges before 2016 did."));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("A username the bridge already knows."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption touchlinkPortOption(
        QStringLiteral("touchlink-port"),
        QStringLiteral("Also serve the touchlink line interface on this TCP port (bridges use %1).")
            .arg(TouchlinkServer::defaultPort),
        QStringLiteral("N"));
    const QCommandLineOption ssdpPortOption(QStringLiteral("ssdp-port"),
                                            QStringLiteral("UDP port that answers SSDP searches; 0 picks a free one."),
                                            QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption latencyOption(QStringLiteral("latency"),
                                           QStringLiteral("Answer every request this many milliseconds late."),
                                           QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Print no line per request."));
    parser.addOptions({portOption, lightsOption, autoPressOption, keepProposedOption, userOption, touchlinkPortOption,
                       ssdpPortOption, latencyOption, quietOption});
    // process() handles --help itself and stops the program on an unknown option.
    parser.process(app);

    SimBridge bridge;
    // A non-numeric --lights value converts to 0 and creates no lamps.
    for (int i = 0; i < parser.value(lightsOption).toInt(); ++i)
        bridge.addLight(demoLampName(i));
    if (parser.isSet(autoPressOption))
        bridge.setAutoPressLinkAfter(parser.value(autoPressOption).toDouble());
    bridge.setKeepsProposedUsername(parser.isSet(keepProposedOption));
    // A negative or unparsable latency becomes 0.
    bridge.setReplyDelay(std::max(0, parser.value(latencyOption).toInt()));
    // --user may be given more than once, and each value becomes a known username.
    for (const QString& user : parser.values(userOption))
        bridge.addUser(user);
    if (!parser.isSet(quietOption))
        QObject::connect(&bridge, &SimBridge::requestReceived, &printRequest);

    // The port is cut to 16 bits, so 70000 becomes 4464. Text that is not a number becomes 0,
    // which picks a free port.
    if (!bridge.listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << Qt::endl;
        return 1;
    }
    // The bound host and port printed here are also what the SSDP LOCATION names below.
    QTextStream(stdout) << "Simulated bridge at " << bridge.hostWithPort() << Qt::endl;

    // Touchlink and SSDP are extras: the bridge stays useful when their ports are taken. Touchlink's
    // port is fixed on a bridge, so it is opened only when asked for.
    TouchlinkServer touchlink;
    // The printer is connected before listening so that no command goes unprinted; the connection
    // is harmless if the port never opens.
    QObject::connect(&touchlink, &TouchlinkServer::commandReceived,
                     [](const QByteArray& line) { QTextStream(stdout) << "TOUCHLINK " << line.trimmed() << Qt::endl; });
    // listen's own default would be the fixed bridge port, so the port is taken only from the
    // option.
    if (parser.isSet(touchlinkPortOption)) {
        const auto touchlinkPort = static_cast<quint16>(parser.value(touchlinkPortOption).toUInt());
        if (touchlink.listen(QHostAddress(QHostAddress::LocalHost), touchlinkPort))
            QTextStream(stdout) << "Touchlink at 127.0.0.1:" << touchlink.port() << Qt::endl;
        else
            QTextStream(stderr) << "cannot listen for touchlink on 127.0.0.1:" << touchlinkPort << Qt::endl;
    }

    SsdpResponder ssdp;
    // This must follow bridge.listen so that hostWithPort names the bound port, which matters with
    // --port 0.
    ssdp.setLocation(QStringLiteral("http://%1/description.xml").arg(bridge.hostWithPort()));
    QObject::connect(&ssdp, &SsdpResponder::searchReceived, [] { QTextStream(stdout) << "SSDP M-SEARCH" << Qt::endl; });
    // A failure is only reported; the program keeps running without SSDP.
    if (ssdp.listen(static_cast<quint16>(parser.value(ssdpPortOption).toUInt())))
        QTextStream(stdout) << "SSDP responder at 127.0.0.1:" << ssdp.port() << Qt::endl;
    else
        QTextStream(stderr) << "cannot listen for SSDP on 127.0.0.1:" << parser.value(ssdpPortOption) << Qt::endl;
    // All three servers live on main's stack and are served by the event loop until exec returns.
    return app.exec();
}
