/*
 * Tests Hue bridge discovery piece by piece and as whole runs: the record read from the web
 * service's JSON, the check of a UPnP description document, the host taken from a description URL,
 * and full RZHueDiscover runs. In a run, a SimBridge serves both the web listing and the
 * description documents, and an SsdpResponder answers the multicast search. Each run lasts 30
 * clock units under a clock sped up fifteenfold. Checks cover the log lines with their time stamps
 * stripped, the hosts reported to the delegate, the exact searches the responder heard, and that
 * the completion fires once, no earlier than the run's end, even when the run was stopped early.
 */
#include "bridge/DescriptionDocument.h"
#include "bridge/RZHueDiscover.h"
#include "bridge/RZHueNUPNP.h"
#include "platform/Timer.h"
#include "sim/SimBridge.h"
#include "sim/SsdpResponder.h"
#include "support/DiscoveryEndpoints.h"
#include "support/LoopbackAddresses.h"
#include "support/WaitOnClock.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace {

// The search as UPnP lays it down, which strict responders insist on.
const QByteArray exactSearch = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\n"
                               "MX: 3\r\nST: ssdp:all\r\n\r\n";
// The search goes out this often; every one of them is answered.
constexpr int searchesSent = 3;

// Keeps every host reported, in order, so a second report of the same bridge would appear as a
// duplicate in the comparison with the expected hosts.
class FoundRecorder : public RZHueDiscoverDelegate {
public:
    QStringList hosts;
    std::shared_ptr<QString> log;
    void foundHueAt(const QString& host, const std::shared_ptr<QString>& discoveryLog) override {
        hosts.append(host);
        log = discoveryLog;
    }
};

// Filled by the handler that discover passes in. calls counts invocations, atMilliseconds is the
// time since discover started, and logThen copies the log text at completion. log keeps the shared
// pointer, which still grows afterwards, for example by "Discovery stopped".
struct Completion {
    QElapsedTimer sinceStart;
    int calls = 0;
    qint64 atMilliseconds = -1;
    QString logThen;
    std::shared_ptr<QString> log;
};

// A web service that names no bridge, so that the SSDP search runs, a responder that hears it, and
// a discoverer pointed at both.
struct SsdpSearch {
    SimBridge bridge;
    SsdpResponder responder;
    std::shared_ptr<RZHueDiscover> discoverer = RZHueDiscover::initWithDelegate(std::make_shared<FoundRecorder>());

    // Both servers must listen first, because the discovery URL and the responder port come from
    // them; an empty listing gives the web step no address, so the SSDP search starts.
    bool listen() {
        if (!bridge.listen() || !responder.listen())
            return false;
        bridge.setNupnpEntries({});
        pointDiscoveryAt("http://" + bridge.hostWithPort() + "/", responder.port());
        return true;
    }
};

// The handler holds the Completion by shared pointer and copies *log at the moment it runs, so
// later additions to the log do not change logThen.
std::shared_ptr<Completion> discover(const std::shared_ptr<RZHueDiscover>& discoverer) {
    auto completion = std::make_shared<Completion>();
    completion->sinceStart.start();
    discoverer->discoverForDuration(30, [completion](std::shared_ptr<QString> log) {
        ++completion->calls;
        completion->atMilliseconds = completion->sinceStart.elapsed();
        completion->logThen = *log;
        completion->log = log;
    });
    return completion;
}

// The log's lines without their time stamps; a line without a well-formed stamp of the last
// minute is kept whole so that the comparison shows it.
QStringList linesOf(const QString& log) {
    // Captures the date and time, then the " +0000: " separator, then the line's text.
    static const QRegularExpression stamped(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) \\+0000: (.*)$"));
    QStringList lines = log.split('\n');
    // A log ending in a newline splits into a final empty element, which is dropped.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        const QRegularExpressionMatch match = stamped.match(line);
        // Without a match, captured(1) is empty and the date invalid, which the hasMatch test
        // below guards. age is the seconds from the stamp to now: a stamp 10 s old gives 10 and
        // the line becomes its text, while a future stamp or one a minute old stays whole.
        const QDateTime at = QDateTime::fromString(match.captured(1), "yyyy-MM-dd HH:mm:ss");
        const qint64 age = QDateTime(at.date(), at.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc());
        if (match.hasMatch() && age >= 0 && age < 60)
            line = match.captured(2);
    }
    return lines;
}

// Lets logs be compared as multisets of lines, since the lines of answers to different searches
// may come in any order.
QStringList sorted(QStringList lines) {
    lines.sort();
    return lines;
}

QJsonObject webEntry(const QString& address) {
    return {{"id", "001788fffe0a1b2c"}, {"internalipaddress", address}, {"macaddress", "00:17:88:0a:1b:2c"}};
}

// A description document naming `model`, as bridges and other UPnP devices serve it.
QByteArray descriptionOf(const QByteArray& model) {
    // The friendlyName also names a Hue, but the rows show that only modelName decides.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
           "<device><friendlyName>Philips hue (10.0.0.2)</friendlyName><modelName>" +
           model + "</modelName></device></root>\n";
}

// A bridge's description grown past the 64 KiB a description may take.
QByteArray oversizedDescription() {
    // A 64 KiB comment is appended. describesHueBridge still accepts it (row "padded beyond what
    // discovery fetches"), while a run that fetches it logs "not a Hue", so the size limit applies
    // to the fetch, not to the check.
    return descriptionOf("Philips hue bridge 2015") + "<!--" + QByteArray(64 * 1024, 'x') + "-->\n";
}

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    // At speed factor 15, a 30-unit run takes 30 / 15 = 2 s of real time.
    void initTestCase() {
        pointDiscoveryNowhere();
        // A run lasts 2 s: room for three verifications on a loaded machine under the sanitizers.
        Clock::setSpeedFactor(15);
    }

    void webRecord_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("description");

        // Only the first entry of a list is read; the description gives ID, IP and MAC, with
        // "(null)" for each one missing.
        QTest::newRow("first of two bridges")
            << QJsonDocument(QJsonArray{webEntry("192.168.1.20"), webEntry("192.168.1.21")}).toJson()
            << "ID: 001788fffe0a1b2c\nIP: 192.168.1.20\nMAC: 00:17:88:0a:1b:2c\n";
        QTest::newRow("entry without address") << QByteArray(R"([{"id":"x"}])") << "ID: x\nIP: (null)\nMAC: (null)\n";
        QTest::newRow("empty list") << QByteArray("[]") << "ID: (null)\nIP: (null)\nMAC: (null)\n";
        // An object is not read even when it has internalipaddress; only a list of objects yields
        // fields.
        QTest::newRow("object instead of list")
            << QByteArray(R"({"internalipaddress":"10.0.0.2"})") << "ID: (null)\nIP: (null)\nMAC: (null)\n";
        QTest::newRow("list of texts") << QByteArray(R"(["10.0.0.2"])") << "ID: (null)\nIP: (null)\nMAC: (null)\n";
        // The port field is ignored, and the missing macaddress prints as "(null)".
        QTest::newRow("today's service, HTTPS port beside the address")
            << QByteArray(R"([{"id":"001788fffe0a1b2c","internalipaddress":"192.168.1.20","port":443}])")
            << "ID: 001788fffe0a1b2c\nIP: 192.168.1.20\nMAC: (null)\n";
    }
    void webRecord() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, description);
        const auto record = RZHueNUPNP::init();
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        // The document goes in as an array or an object, so readFromJSONDictionary itself meets
        // each shape.
        record->readFromJSONDictionary(document.isArray() ? QJsonValue(document.array())
                                                          : QJsonValue(document.object()));
        QCOMPARE(record->description(), description);
    }

    void descriptionDocuments_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("bridge");
        QTest::newRow("square bridge") << descriptionOf("Philips hue bridge 2015") << true;
        QTest::newRow("round bridge") << descriptionOf("Philips hue bridge 2012") << true;
        QTest::newRow("model name without a year") << descriptionOf("Philips hue bridge") << true;
        QTest::newRow("media server") << descriptionOf("Media server") << false;
        // The model name must begin with "Philips hue bridge" in exactly that case; the same words
        // later in the name, or in other case, are rejected.
        QTest::newRow("bridge words later in the model name")
            << descriptionOf("Not a Philips hue bridge 2015") << false;
        QTest::newRow("other case") << descriptionOf("philips Hue Bridge 2015") << false;
        QTest::newRow("bridge words outside the model name")
            << QByteArray("<root><friendlyName>Philips hue bridge 2015</friendlyName><modelName>TV</modelName></root>")
            << false;
        QTest::newRow("not XML") << QByteArray("Philips hue bridge 2012") << false;
        QTest::newRow("broken off before the model name")
            << QByteArray("<root><device><friendlyName>Philips hue bridge 2015</fri") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("padded beyond what discovery fetches") << oversizedDescription() << true;
    }
    void descriptionDocuments() {
        QFETCH(QByteArray, document);
        QFETCH(bool, bridge);
        QCOMPARE(describesHueBridge(QString::fromUtf8(document)), bridge);
    }

    void bridgeHosts_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        // bridgeHostOf drops port 80 and any user part, keeps every other port, and keeps IPv6
        // brackets.
        QTest::newRow("no port") << "http://10.0.0.2/description.xml"
                                 << "10.0.0.2";
        QTest::newRow("HTTP's own port") << "http://10.0.0.2:80/description.xml"
                                         << "10.0.0.2";
        QTest::newRow("another port") << "http://10.0.0.2:8080/description.xml"
                                      << "10.0.0.2:8080";
        QTest::newRow("IPv6 with a port") << "http://[fe80::1]:8080/description.xml"
                                          << "[fe80::1]:8080";
        QTest::newRow("user part dropped") << "http://me@10.0.0.2:8080/description.xml"
                                           << "10.0.0.2:8080";
    }
    void bridgeHosts() {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QCOMPARE(bridgeHostOf(QUrl(url)), host);
    }

    void runs_data() {
        QTest::addColumn<QString>("webURL");
        QTest::addColumn<QJsonArray>("webEntries");
        QTest::addColumn<QByteArray>("webBody");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("hosts");

        // {bridge}, {closed} and {silent} are placeholders that runs fills in, since the ports are
        // known only once the servers listen.
        const QString web = "http://{bridge}/";
        // The two lines logged when the web step yields no usable address and SSDP takes over.
        const QStringList noAddress{"Received response from web service, but no IP, starting SSDP discovery",
                                    "Starting SSDP discovery"};
        const auto startWith = [](const QString& url) {
            return QStringList{"Starting disovery", "Making request to " + url};
        };
        const QStringList ssdp = startWith(web) + noAddress;
        // The lines of one answer naming `location`, verified with `outcome`.
        const auto answered = [](const QString& location, const QString& outcome) {
            return QStringList{"Received UDP data", "Possibly found a Hue controller, verifying...",
                               "Searching for Hue controller at " + location, outcome};
        };
        const QString description = "http://{bridge}/description.xml";
        // An SSDP answer whose location is the simulated bridge's own description document.
        const QByteArray bridgeAnswer = SsdpResponder::answerWithLocation(description);
        const QStringList verified = answered(description, "Found hue at {bridge}!");
        const QString round = "http://{bridge}/round/description.xml";
        const QString media = "http://{bridge}/media/description.xml";
        // A loopback port that refuses connections, so fetching this description fails.
        const QString unreachable = "http://127.0.0.1:{closed}/description.xml";
        const QString notAHue = "Host 127.0.0.1 is not a Hue";

        // Only the first of the two listed bridges is reported, and no SSDP search is made.
        QTest::newRow("web lists two bridges")
            << web << QJsonArray{webEntry("192.168.1.20"), webEntry("192.168.1.21")} << QByteArray()
            << QList<QByteArray>{} << startWith(web) + QStringList{"Received Hue IP from web service: 192.168.1.20"}
            << QStringList{"192.168.1.20"};
        QTest::newRow("web lists none") << web << QJsonArray{} << QByteArray() << QList<QByteArray>{} << ssdp
                                        << QStringList{};
        QTest::newRow("web entry without address") << web << QJsonArray{QJsonObject{{"id", "001788fffe0a1b2c"}}}
                                                   << QByteArray() << QList<QByteArray>{} << ssdp << QStringList{};
        // An address carrying a path, or user info as in the next row, is not taken as a host, and
        // the run falls back to SSDP.
        QTest::newRow("web address with a path") << web << QJsonArray{webEntry("10.0.0.2/api/other#")} << QByteArray()
                                                 << QList<QByteArray>{} << ssdp << QStringList{};
        QTest::newRow("web address with credentials") << web << QJsonArray{webEntry("me@10.0.0.2")} << QByteArray()
                                                      << QList<QByteArray>{} << ssdp << QStringList{};
        QTest::newRow("web reply not JSON")
            << web << QJsonArray{} << QByteArray("<html>busy</html>") << QList<QByteArray>{} << ssdp << QStringList{};
        QTest::newRow("web request fails")
            << "http://127.0.0.1:{closed}/" << QJsonArray{} << QByteArray() << QList<QByteArray>{}
            << startWith("http://127.0.0.1:{closed}/") + noAddress << QStringList{};
        // The silent server accepts the request and never replies; the expected lines are the same
        // as for a reply without an address, and SSDP still finds the bridge before the run ends.
        QTest::newRow("web service never answers, SSDP finds the bridge in time")
            << "http://127.0.0.1:{silent}/" << QJsonArray{} << QByteArray() << QList{bridgeAnswer}
            << startWith("http://127.0.0.1:{silent}/") + noAddress + verified << QStringList{"{bridge}"};
        QTest::newRow("today's service answer")
            << web
            << QJsonArray{QJsonObject{{"id", "001788fffe0a1b2c"}, {"internalipaddress", "192.168.1.20"}, {"port", 443}}}
            << QByteArray() << QList<QByteArray>{}
            << startWith(web) + QStringList{"Received Hue IP from web service: 192.168.1.20"}
            << QStringList{"192.168.1.20"};
        QTest::newRow("square bridge at a port of its own")
            << web << QJsonArray{} << QByteArray() << QList{bridgeAnswer} << ssdp + verified << QStringList{"{bridge}"};
        QTest::newRow("round bridge") << web << QJsonArray{} << QByteArray()
                                      << QList{SsdpResponder::answerWithLocation(round)}
                                      << ssdp + answered(round, "Found hue at {bridge}!") << QStringList{"{bridge}"};
        // Each search brings all three answers, so there are nine verifications, yet hosts expects
        // the bridge reported once.
        QTest::newRow("three answers, one report")
            << web << QJsonArray{} << QByteArray() << QList{bridgeAnswer, bridgeAnswer, bridgeAnswer}
            << ssdp + verified + verified + verified << QStringList{"{bridge}"};
        QTest::newRow("device that is not a bridge")
            << web << QJsonArray{} << QByteArray() << QList{SsdpResponder::answerWithLocation(media)}
            << ssdp + answered(media, notAHue) << QStringList{};
        const QString oversized = "http://{bridge}/oversized/description.xml";
        QTest::newRow("description too large")
            << web << QJsonArray{} << QByteArray() << QList{SsdpResponder::answerWithLocation(oversized)}
            << ssdp + answered(oversized, notAHue) << QStringList{};
        QTest::newRow("verification fails")
            << web << QJsonArray{} << QByteArray() << QList{SsdpResponder::answerWithLocation(unreachable)}
            << ssdp + answered(unreachable, notAHue) << QStringList{};
        // Without a location the answer logs only its receipt and nothing is verified.
        QTest::newRow("answer without description URL")
            << web << QJsonArray{} << QByteArray()
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\n\r\n"}
            << ssdp + QStringList{"Received UDP data"} << QStringList{};
        // This answer logs nothing at all, not even "Received UDP data".
        QTest::newRow("answer that is not UTF-8")
            << web << QJsonArray{} << QByteArray() << QList<QByteArray>{"\xff\xfe" + bridgeAnswer} << ssdp
            << QStringList{};
    }
    void runs() {
        QFETCH(QString, webURL);
        QFETCH(QJsonArray, webEntries);
        QFETCH(QByteArray, webBody);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, hosts);

        SimBridge bridge;
        QVERIFY(bridge.listen());
        SsdpResponder responder;
        QVERIFY(responder.listen());
        const QString closed = QString::number(refusedLoopbackPort());
        // Takes connections and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Answers are bytes, so they pass through Latin-1, which maps each byte to one character
        // and back unchanged, including the leading bytes of the non-UTF-8 row.
        const auto fill = [&](QString text) {
            return text.replace("{bridge}", bridge.hostWithPort())
                .replace("{closed}", closed)
                .replace("{silent}", QString::number(silent.serverPort()));
        };
        for (QString& line : lines)
            line = fill(line);
        for (QString& host : hosts)
            host = fill(host);
        for (QByteArray& answer : answers)
            answer = fill(QString::fromLatin1(answer)).toLatin1();
        bridge.setNupnpEntries(webEntries);
        // A non-empty body replaces the listing that the bridge serves at "/".
        if (!webBody.isEmpty())
            bridge.setReplyOverride("GET", "/", 200, webBody);
        // Description documents at the paths that the rows' locations name.
        bridge.setReplyOverride("GET", "/media/description.xml", 200, descriptionOf("Media server"));
        bridge.setReplyOverride("GET", "/round/description.xml", 200, descriptionOf("Philips hue bridge 2012"));
        bridge.setReplyOverride("GET", "/oversized/description.xml", 200, oversizedDescription());
        responder.setAnswers(answers);
        pointDiscoveryAt(fill(webURL), responder.port());

        const auto delegate = std::make_shared<FoundRecorder>();
        const auto discoverer = RZHueDiscover::initWithDelegate(delegate);
        const auto completion = discover(discoverer);
        // The completion is never called from within discoverForDuration itself.
        QCOMPARE(completion->calls, 0);
        // The timeout is the run's 30 units plus 5 s of slack.
        QTRY_COMPARE_WITH_TIMEOUT(completion->calls, 1, Clock::milliseconds(30) + 5000);

        // The rows give what one search brings; each of the searches brings it.
        const bool searched = lines.contains("Starting SSDP discovery");
        // Each of the three searches brings the row's answer lines again, so the lines after
        // "Starting SSDP discovery" are appended twice more; for example, the four verified lines
        // become twelve.
        if (searched) {
            const qsizetype perSearch = lines.indexOf("Starting SSDP discovery") + 1;
            const QStringList answerLines = lines.mid(perSearch);
            for (int search = 1; search < searchesSent; ++search)
                lines += answerLines;
        }
        // With factor 15 the completion comes no sooner than 2000 − 10 ms after the start.
        QVERIFY(completion->atMilliseconds >= Clock::milliseconds(30) - 10);
        const QStringList logged = linesOf(completion->logThen);
        // The first two lines (start and request) are checked in order; all lines are then checked
        // as sorted.
        QCOMPARE(logged.mid(0, 2), lines.mid(0, 2));
        QCOMPARE(sorted(logged), sorted(lines));
        QCOMPARE(delegate->hosts, hosts);
        QCOMPARE(discoverer->foundHue(), !hosts.isEmpty());
        // The completion gets the discoverer's own log object, and so does the delegate when it
        // reports a host.
        QCOMPARE(completion->log, discoverer->log());
        if (!hosts.isEmpty())
            QCOMPARE(delegate->log, discoverer->log());
        // Exactly three searches, each in standard form, when SSDP ran; none when the web service
        // gave an address.
        QCOMPARE(responder.searchesReceived(),
                 searched ? QList<QByteArray>(searchesSent, exactSearch) : QList<QByteArray>{});

        // Five more units pass: there is still one completion, the log gains exactly one
        // "Discovery stopped", and the UDP socket is gone.
        QVERIFY(waitOnClock(5));
        QCOMPARE(completion->calls, 1);
        QCOMPARE(linesOf(*discoverer->log()), logged + QStringList{"Discovery stopped"});
        QVERIFY(!discoverer->udpSocket());
    }

    // UDP may lose a datagram: the search goes out again a second later, and once more.
    void searchGoesOutASecondApart() {
        SsdpSearch search;
        QVERIFY(search.listen());
        QElapsedTimer sinceStart;
        QList<qint64> receivedAt;
        // Each search's arrival is stamped with the time since start, so the gaps between them can
        // be checked.
        connect(&search.responder, &SsdpResponder::searchReceived, this, [&] { receivedAt << sinceStart.elapsed(); });
        sinceStart.start();
        const auto completion = discover(search.discoverer);
        QTRY_COMPARE_WITH_TIMEOUT(receivedAt.size(), searchesSent, Clock::milliseconds(3) + 5000);
        // Each gap must be at least one clock unit, less 10 ms of slack.
        for (int sent = 1; sent < searchesSent; ++sent)
            QVERIFY2(receivedAt.at(sent) - receivedAt.at(sent - 1) >= Clock::milliseconds(1) - 10,
                     qPrintable(QString::number(receivedAt.at(sent) - receivedAt.at(sent - 1))));
        // After three more units there is still no fourth search.
        QVERIFY(waitOnClock(3));
        QCOMPARE(receivedAt.size(), searchesSent);
    }

    // A search stopped before its repeats sends no more of them.
    void stoppedSearchSendsNoMore() {
        SsdpSearch search;
        QVERIFY(search.listen());
        const auto completion = discover(search.discoverer);
        QTRY_COMPARE(search.responder.searchesReceived().size(), 1);
        // Stopping right after the first search cancels the two repeats.
        search.discoverer->stopDiscovery();
        QVERIFY(waitOnClock(3));
        QCOMPARE(search.responder.searchesReceived().size(), 1);
    }

    // Rows for SsdpResponder::isStandardSearch: header names may be in any case, but MAN must be
    // quoted, ST must be unquoted, MX must be present and the datagram must end in an empty line.
    void strictResponderAnswersTheStandardSearchOnly_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("answered");
        QTest::newRow("standard form") << exactSearch << true;
        QTest::newRow("header names in any case")
            << QByteArray("M-SEARCH * HTTP/1.1\r\nHost: 239.255.255.250:1900\r\nMan: \"ssdp:discover\"\r\nMx: "
                          "3\r\nSt: upnp:rootdevice\r\n\r\n")
            << true;
        QTest::newRow("MAN unquoted, ST quoted")
            << QByteArray("M-SEARCH * HTTP/1.1\r\nHost: 239.255.255.250:1900\r\nMan: ssdp:discover\r\nMx: "
                          "3\r\nST: \"ssdp:all\"\r\n\r\n")
            << false;
        QTest::newRow("ST quoted") << QByteArray(exactSearch).replace("ST: ssdp:all", "ST: \"ssdp:all\"") << false;
        QTest::newRow("no MX") << QByteArray(exactSearch).replace("MX: 3\r\n", "") << false;
        QTest::newRow("no empty line at the end") << exactSearch.chopped(2) << false;
    }
    void strictResponderAnswersTheStandardSearchOnly() {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, answered);
        QCOMPARE(SsdpResponder::isStandardSearch(datagram), answered);
    }

    void stoppedRunStillCompletesAtItsEnd() {
        SsdpSearch search;
        QVERIFY(search.listen());
        const auto discoverer = search.discoverer;
        const auto completion = discover(discoverer);
        bool socketOpenBeforeStop = false;
        // Five units in, while the socket is still open, the run is stopped; its completion must
        // still come only at the 30-unit end.
        dispatchAfter(5, [&socketOpenBeforeStop, discoverer] {
            socketOpenBeforeStop = discoverer->udpSocket() != nullptr;
            discoverer->stopDiscovery();
        });
        QTRY_COMPARE_WITH_TIMEOUT(completion->calls, 1, Clock::milliseconds(30) + 5000);

        QVERIFY(socketOpenBeforeStop);
        QVERIFY(completion->atMilliseconds >= Clock::milliseconds(30) - 10);
        // At completion the log holds one "Discovery stopped", from the early stop; after the
        // run's end it holds a second one, and that is the last line.
        QCOMPARE(linesOf(completion->logThen).count("Discovery stopped"), 1);
        QVERIFY(waitOnClock(5));
        const QStringList logged = linesOf(*discoverer->log());
        QCOMPARE(logged.count("Discovery stopped"), 2);
        QCOMPARE(logged.last(), QString("Discovery stopped"));
        QCOMPARE(completion->calls, 1);
    }
};

QTEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
