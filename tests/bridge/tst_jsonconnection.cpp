/*
 * Tests RZJSONConnection against a SimBridge that is created fresh for each test. Each test starts
 * a connection, usually drops its own reference at once, and runs the event loop until the
 * class-wide activeConnections() list is empty. It then checks what reached a RecordingRoot and
 * the completion. Outcome, filled through recordInto, counts completion calls so that exactly-once
 * delivery can be asserted. The clock speed factor set in initTestCase makes the transport's
 * give-up short enough for the silent-bridge case to finish inside idle()'s wait.
 */
#include "bridge/RZJSONConnection.h"
#include "platform/Timer.h"
#include "sim/SimBridge.h"
#include "support/LoopbackAddresses.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Records every value it is handed, and the HTTP status it came with.
class RecordingRoot : public RZJSONSerializable {
public:
    // Appends every value, including an empty optional, so a test can tell "no call" from "called
    // with nothing parsed".
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { received.append(value); }
    // Records the status before delegating to the base, which keeps the default reply handling.
    // bodyReachesRootObject expects exactly one entry in received and one in statuses for each
    // reply.
    void readFromJSONReply(const std::optional<QJsonValue>& value, int statusCode) override {
        statuses.append(statusCode);
        RZJSONSerializable::readFromJSONReply(value, statusCode);
    }
    QList<std::optional<QJsonValue>> received;
    QList<int> statuses;
};

// calls exposes duplicate or missing completions. result and error keep only the last call's
// values.
struct Outcome {
    int calls = 0;
    RZJSONResult result;
    std::optional<QString> error;
};

// The lambda holds the shared_ptr by value, so the Outcome lives as long as the connection keeps
// the completion, even after the caller's copy is gone.
RZJSONCompletion recordInto(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](const RZJSONResult& result, const std::optional<QString>& error) {
        ++outcome->calls;
        outcome->result = result;
        outcome->error = error;
    };
}

// Starts and drops the reference at once, as callers do: the exchange must live on by itself.
void startAndForget(const URLRequest& request, std::shared_ptr<RZJSONSerializable> root,
                    const std::shared_ptr<Outcome>& outcome) {
    // The only local reference ends when this function returns, so the exchange survives only
    // through whatever keeps it in activeConnections().
    auto connection = RZJSONConnection::initWithRequest(request);
    // With a null root nothing is set, and the completion then receives the raw body bytes (see
    // rawBodyWithoutRootObject).
    if (root)
        connection->setJsonRootObject(std::move(root));
    if (outcome)
        connection->setCompletionBlock(recordInto(outcome));
    connection->start();
}

// Spins the event loop up to QTest's default wait. It returns false if any connection, including
// ones started from completions, is still active.
bool idle() {
    return QTest::qWaitFor([] { return RZJSONConnection::activeConnections().isEmpty(); });
}

} // namespace

class TestJSONConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void bodyReachesRootObject_data();
    void bodyReachesRootObject();
    void rawBodyWithoutRootObject();
    void connectionWithoutRootOrCompletionIsReleased();
    void completionStartingAnotherRequest();
    void transportFailures_data();
    void transportFailures();
    void socketThatCannotBeMadeFailsAndLeaves();

private:
    // A GET with no body, aimed at the current SimBridge.
    URLRequest requestFor(const QString& path) const { return URLRequest{QUrl(base + path), "GET", {}}; }
    std::unique_ptr<SimBridge> sim;
    QString base;
};

void TestJSONConnection::initTestCase() {
    // The transport's 60 s give-up becomes 0.3 s.
    Clock::setSpeedFactor(200);
}

// Replaces the previous SimBridge, so reply overrides and faults set by one test never leak into
// the next.
void TestJSONConnection::init() {
    sim = std::make_unique<SimBridge>();
    QVERIFY(sim->listen());
    base = QStringLiteral("http://") + sim->hostWithPort();
}

// Error statuses still count as answers: their JSON reaches the root and no error is reported. An
// empty body, non-JSON text and a bare number all arrive as an empty optional, so only objects and
// arrays count as parsed.
void TestJSONConnection::bodyReachesRootObject_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<QJsonValue>>("parsed");
    QTest::newRow("object") << 200 << QByteArray(R"({"a":1})") << std::optional<QJsonValue>(QJsonObject{{"a", 1}});
    QTest::newRow("array") << 200 << QByteArray(R"([{"success":{}}])")
                           << std::optional<QJsonValue>(QJsonArray{QJsonObject{{"success", QJsonObject()}}});
    QTest::newRow("404 with JSON body") << 404 << QByteArray(R"([1])") << std::optional<QJsonValue>(QJsonArray{1});
    // Qt files these statuses under protocol and proxy failures; they are answers all the same.
    QTest::newRow("400 with JSON body") << 400 << QByteArray(R"([2])") << std::optional<QJsonValue>(QJsonArray{2});
    QTest::newRow("407 with JSON body") << 407 << QByteArray(R"([3])") << std::optional<QJsonValue>(QJsonArray{3});
    QTest::newRow("418 with JSON body") << 418 << QByteArray(R"([4])") << std::optional<QJsonValue>(QJsonArray{4});
    QTest::newRow("500 with JSON body") << 500 << QByteArray(R"({})") << std::optional<QJsonValue>(QJsonObject());
    QTest::newRow("empty body") << 200 << QByteArray() << std::optional<QJsonValue>();
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << std::optional<QJsonValue>();
    QTest::newRow("bare fragment") << 200 << QByteArray("42") << std::optional<QJsonValue>();
}

// Every row expects one value, one status equal to the row's, one completion with no error, and a
// result holding the very root pointer that was passed in.
void TestJSONConnection::bodyReachesRootObject() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(std::optional<QJsonValue>, parsed);
    sim->setReplyOverride("GET", "/reply", status, body);
    auto root = std::make_shared<RecordingRoot>();
    auto outcome = std::make_shared<Outcome>();
    startAndForget(requestFor("/reply"), root, outcome);
    QVERIFY(idle());
    QCOMPARE(root->received.size(), 1);
    QCOMPARE(root->received.first(), parsed);
    QCOMPARE(root->statuses, QList<int>{status});
    QCOMPARE(outcome->calls, 1);
    QVERIFY(!outcome->error);
    QCOMPARE(std::get<std::shared_ptr<RZJSONSerializable>>(outcome->result), root);
}

// Without a root object the completion gets the body untouched, even for a 404 with text that is
// not JSON.
void TestJSONConnection::rawBodyWithoutRootObject() {
    sim->setReplyOverride("GET", "/raw", 404, "not json at all");
    auto outcome = std::make_shared<Outcome>();
    startAndForget(requestFor("/raw"), nullptr, outcome);
    QVERIFY(idle());
    QCOMPARE(outcome->calls, 1);
    QCOMPARE(std::get<QByteArray>(outcome->result), QByteArray("not json at all"));
}

// Neither root nor completion is set, yet the exchange must still run to its end and then be
// freed.
void TestJSONConnection::connectionWithoutRootOrCompletionIsReleased() {
    std::weak_ptr<RZJSONConnection> watched;
    {
        auto connection = RZJSONConnection::initWithRequest(URLRequest{QUrl(base + "/api/"), "POST", "{}"});
        connection->start();
        watched = connection;
    }
    // The scope holding the only outside reference has closed; the active list alone keeps the
    // connection alive here.
    QCOMPARE(RZJSONConnection::activeConnections().size(), 1);
    QVERIFY(idle());
    // The weak_ptr expiring shows that the active list let go once the exchange ended.
    QVERIFY(watched.expired());
    QCOMPARE(sim->requests().size(), 1);
}

// A completion that starts a second connection from inside itself.
void TestJSONConnection::completionStartingAnotherRequest() {
    auto second = std::make_shared<Outcome>();
    int activeDuringFirst = -1;
    auto first = RZJSONConnection::initWithRequest(requestFor("/first"));
    // [&] also captures this, which requestFor needs.
    first->setCompletionBlock([&, second](const RZJSONResult&, const std::optional<QString>&) {
        auto next = RZJSONConnection::initWithRequest(requestFor("/second"));
        next->setCompletionBlock(recordInto(second));
        next->start();
        // Read after next->start(). A value of 2 means the first connection is still listed while
        // its completion runs, and the new one is already listed.
        activeDuringFirst = RZJSONConnection::activeConnections().size();
    });
    first->start();
    // From here only the active list keeps the first connection alive.
    first.reset();
    QVERIFY(QTest::qWaitFor([&] { return second->calls == 1; }));
    QCOMPARE(activeDuringFirst, 2);
    QVERIFY(idle());
    QCOMPARE(sim->requests().size(), 2);
    // The second request reaches the simulator after the first.
    QCOMPARE(sim->requests().at(1).path, QStringLiteral("/second"));
}

// A null url means the request goes to the simulator's /long path with the row's fault. The last
// two rows fail before any simulator fault applies.
void TestJSONConnection::transportFailures_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("fault");
    QTest::newRow("closed mid-body") << QString() << int(SimFault::CloseMidReply);
    QTest::newRow("closed without reply") << QString() << int(SimFault::CloseAtOnce);
    // Relies on the speed factor from initTestCase: the transport's 60 s give-up becomes 0.3 s,
    // well inside idle()'s wait.
    QTest::newRow("no answer until the transport gives up") << QString() << int(SimFault::Drop);
    QTest::newRow("connection refused") << "http://" + refusedLoopbackHost() + "/api/x" << int(SimFault::None);
    QTest::newRow("invalid URL") << QString("not a url") << int(SimFault::None);
}

void TestJSONConnection::transportFailures() {
    QFETCH(QString, url);
    QFETCH(int, fault);
    sim->setFault(static_cast<SimFault>(fault));
    // A body of about 4000 bytes gives CloseMidReply room to cut the reply partway.
    sim->setReplyOverride("GET", "/long", 200, QByteArray(R"({"padding":")") + QByteArray(4000, 'x') + "\"}");
    auto root = std::make_shared<RecordingRoot>();
    auto outcome = std::make_shared<Outcome>();
    // QString() is null while "not a url" is not, so isNull() alone decides which request is
    // built.
    startAndForget(url.isNull() ? requestFor("/long") : URLRequest{QUrl(url), "GET", {}}, root, outcome);
    QVERIFY(idle());
    QCOMPARE(outcome->calls, 1);
    // Every failure gives one completion, with an error and an empty result, and the root is never
    // fed.
    QVERIFY(outcome->error);
    QVERIFY(std::holds_alternative<std::monostate>(outcome->result));
    QVERIFY(root->received.isEmpty());
}

// Out of descriptors, as a process is once stuck exchanges have piled up: the exchange still ends,
// from the event loop, and leaves the running list with its bridge and lamps.
void TestJSONConnection::socketThatCannotBeMadeFailsAndLeaves() {
    rlimit limit{};
    // The current limits are saved so they can be put back right after start().
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit usual = limit;
    // A new descriptor takes the lowest free number; with the limit there, none can be had.
    const int lowestFree = dup(STDIN_FILENO);
    QVERIFY(lowestFree >= 0);
    close(lowestFree);
    limit.rlim_cur = rlim_t(lowestFree);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    auto root = std::make_shared<RecordingRoot>();
    auto outcome = std::make_shared<Outcome>();
    startAndForget(requestFor("/api/x"), root, outcome);
    // Restored before any waiting, so only the socket creation inside start() meets the lowered
    // limit.
    setrlimit(RLIMIT_NOFILE, &usual);

    // The failure must not be reported synchronously from within start().
    QCOMPARE(outcome->calls, 0);
    // The failed exchange stays listed until the event loop ends it.
    QCOMPARE(RZJSONConnection::activeConnections().size(), 1);
    QVERIFY(idle());
    QCOMPARE(outcome->calls, 1);
    QVERIFY(outcome->error);
    QVERIFY(root->received.isEmpty());
    // No request ever left the process.
    QVERIFY(sim->requests().isEmpty());
}

// Sets up a QCoreApplication, which the event loop and the sockets need.
QTEST_GUILESS_MAIN(TestJSONConnection)
#include "tst_jsonconnection.moc"
