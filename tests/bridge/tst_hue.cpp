/*
 * Exercises RZHue and its lamps against a simulated bridge held by BridgeFixture. Each test shapes
 * the simulator's lamps, replies or faults, drives a read, write or registration through RZHue,
 * and then checks both the parsed object state and the requests the simulator recorded. A read
 * yields an outcome carrying completed, error and the resulting hue. Writes and registration run
 * asynchronously, so tests wait on the fixture until a given number of requests has arrived or the
 * event loop is idle. The data-driven tests pair each malformed reply or network fault with the
 * state it must leave behind.
 */
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "bridge/RZSchedule.h"
#include "support/BridgeFixture.h"
#include "support/LoopbackAddresses.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// Keeps the order of lights(), so comparisons check order as well as content.
QStringList lampNames(const RZHue& hue) {
    QStringList names;
    for (const auto& light : hue.lights())
        names << light->name();
    return names;
}

} // namespace

class TestHue : public QObject {
    Q_OBJECT
private slots:
    void readFillsBridgeAndLamps();
    void lampsInNumberOrder();
    void schedulesAreRead();
    void bridgeChangesShowAtTheNextRead();
    void unknownUsernameLeavesUnauthenticated();
    void emptyLampListIsAuthenticated();
    void documentWithoutNameStaysUnauthenticated();
    void errorListKeepsEarlierLamps();
    void badReadReplies_data();
    void badReadReplies();
    void badWriteReplies_data();
    void badWriteReplies();
    void setHostReaddressesLamps();
    void switchingAllLamps();
    void switchingWithoutLampsSendsNothing();
    void writeAllWritesEveryLamp();
    void registration_data();
    void registration();
    void registrationAfterAutomaticLinkPress();
    void generatedUsernames();
    void descriptionText();
};

void TestHue::readFillsBridgeAndLamps() {
    BridgeFixture bridge;
    bridge.sim.setBridgeName("Upstairs");
    const auto outcome = bridge.read();
    QVERIFY(outcome.completed);
    QVERIFY(!outcome.error);
    const auto& hue = *outcome.hue;
    QVERIFY(hue.authenticated());
    QCOMPARE(hue.name(), QStringLiteral("Upstairs"));
    QCOMPARE(hue.swversion(), QStringLiteral("01041302"));
    QCOMPARE(lampNames(hue), (QStringList{"Lamp 1", "Lamp 2", "Lamp 3"}));
    // Each lamp is addressed at the simulator's host with its port and carries the bridge's
    // username.
    QCOMPARE(hue.lights().at(1)->host(), bridge.sim.hostWithPort());
    QCOMPARE(hue.lights().at(1)->username(), bridge.username);
    // The whole read is one GET of /api/<username> with an empty body; lamps are not fetched one
    // by one.
    QCOMPARE(bridge.sim.requests().size(), 1);
    QCOMPARE(bridge.lastRequest().method, QStringLiteral("GET"));
    QCOMPARE(bridge.lastRequest().path, "/api/" + bridge.username);
    QCOMPARE(bridge.lastRequest().rawBody, QByteArray());
}

void TestHue::lampsInNumberOrder() {
    // With 0 the simulator starts without lamps, so only the three added below exist.
    BridgeFixture bridge(0);
    bridge.sim.addLight("ten", 10);
    bridge.sim.addLight("two", 2);
    bridge.sim.addLight("one", 1);
    const auto first = bridge.read().hue;
    // Order follows the lamp number, not insertion or text order: 10, 2 and 1 come back as 1, 2,
    // 10, while text order would put "10" before "2".
    QCOMPARE(lampNames(*first), (QStringList{"one", "two", "ten"}));
    QCOMPARE(first->lights().at(2)->number(), std::optional<qint64>(10));
    QCOMPARE(first->lights().at(2)->writeURL().path(), "/api/" + bridge.username + "/lights/10/state");
    // A second read of the unchanged bridge yields the same order.
    QCOMPARE(lampNames(*bridge.read().hue), lampNames(*first));

    // A lamp with a higher number joins at the end; no stored index moves.
    bridge.sim.addLight("eleven", 11);
    QCOMPARE(lampNames(*bridge.read().hue), (QStringList{"one", "two", "ten", "eleven"}));
}

void TestHue::schedulesAreRead() {
    BridgeFixture bridge;
    // The alarm time lies one day ahead of now, written to the second without a time zone.
    const QString tomorrow = QDateTime::currentDateTime().addDays(1).toString("yyyy-MM-dd'T'HH:mm:ss");
    // Index 1 is lamp number 2, as the schedule's command address below confirms.
    bridge.readLight(1)->setalarm("Wake", "Morning", "on", tomorrow);
    // Waits for two requests at the simulator, so the schedule exists before the next read.
    QVERIFY(bridge.waitForRequests(2));
    const auto hue = bridge.read().hue;
    QCOMPARE(hue->schedules().size(), 1);
    QCOMPARE(hue->schedules().first()->name(), QStringLiteral("Wake"));
    QCOMPARE(bridge.sim.schedules()["1"].toObject()["command"].toObject()["address"],
             QJsonValue("/api/" + bridge.username + "/lights/2/state"));
}

void TestHue::bridgeChangesShowAtTheNextRead() {
    BridgeFixture bridge;
    QVERIFY(bridge.read().hue->lights().at(1)->reachable());
    // Index 1 below is lamp 2, the one made unreachable; removing lamp 3 shortens the list to two.
    bridge.sim.setReachable(2, false);
    bridge.sim.removeLight(3);
    const auto hue = bridge.read().hue;
    QCOMPARE(lampNames(*hue), (QStringList{"Lamp 1", "Lamp 2"}));
    QVERIFY(!hue->lights().at(1)->reachable());
    // The reachable flag also appears in the lamp's text description.
    QVERIFY(hue->lights().at(1)->description().contains("\tReachable: False\n"));
}

void TestHue::unknownUsernameLeavesUnauthenticated() {
    BridgeFixture bridge;
    // A username the bridge does not know still completes without error, but gives no lamps and a
    // null name.
    const auto outcome = bridge.read(RZHue::initWithHueHost(bridge.sim.hostWithPort(), "stranger"));
    QVERIFY(outcome.completed);
    QVERIFY(!outcome.error);
    QVERIFY(outcome.hue);
    QVERIFY(!outcome.hue->authenticated());
    QVERIFY(outcome.hue->lights().isEmpty());
    QVERIFY(outcome.hue->name().isNull());
}

void TestHue::emptyLampListIsAuthenticated() {
    BridgeFixture bridge(0);
    const auto hue = bridge.read().hue;
    QVERIFY(hue->authenticated());
    QVERIFY(hue->lights().isEmpty());
}

void TestHue::documentWithoutNameStaysUnauthenticated() {
    BridgeFixture bridge;
    // A reply without config.name still yields lamps and version, yet is not taken as
    // authenticated.
    bridge.sim.setReplyOverride("GET", "/api/" + bridge.username, 200,
                                R"({"config":{"swversion":"1"},"lights":{"1":{"name":"a","state":{}}}})");
    const auto hue = bridge.read().hue;
    QVERIFY(!hue->authenticated());
    QCOMPARE(lampNames(*hue), QStringList{"a"});
    QCOMPARE(hue->swversion(), QStringLiteral("1"));
}

void TestHue::errorListKeepsEarlierLamps() {
    BridgeFixture bridge;
    const auto hue = bridge.read().hue;
    QVERIFY(hue->authenticated());
    // Reading the same hue again with an error list drops authentication but keeps the lamps and
    // name from the first read.
    bridge.sim.setReplyOverride("GET", "/api/" + bridge.username, 200, R"([{"error":{"type":1}}])");
    QVERIFY(bridge.read(hue).completed);
    QVERIFY(!hue->authenticated());
    QCOMPARE(hue->lights().size(), 3);
    QCOMPARE(hue->name(), QStringLiteral("Philips hue"));
}

void TestHue::badReadReplies_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("authenticated");
    QTest::addColumn<QStringList>("lamps");
    // A null host selects the simulator's own address; badReadReplies resolves the column.
    const QString sim; // the simulated bridge
    const int none = int(SimFault::None);
    QTest::newRow("body not JSON") << sim << none << QByteArray("<html>busy</html>") << false << false << QStringList();
    QTest::newRow("empty body") << sim << none << QByteArray() << false << false << QStringList();
    // Wrong JSON types never fail the read: it completes without error and takes only the
    // well-typed parts, so non-object lamp entries are skipped and a name of 7 gives a lamp with a
    // null name.
    QTest::newRow("lights not an object")
        << sim << none << QByteArray(R"({"config":{"name":"B"},"lights":"1,2"})") << false << true << QStringList();
    QTest::newRow("lights a list") << sim << none << QByteArray(R"({"config":{"name":"B"},"lights":[{"name":"x"}]})")
                                   << false << true << QStringList();
    QTest::newRow("lamp entries of the wrong type")
        << sim << none << QByteArray(R"({"config":{"name":"B"},"lights":{"1":5,"2":{"name":"ok"},"3":[1],"4":null}})")
        << false << true << QStringList{"ok"};
    QTest::newRow("lamp members of the wrong type")
        << sim << none << QByteArray(R"({"config":{"name":"B"},"lights":{"1":{"name":7,"state":"on"}}})") << false
        << true << QStringList{QString()};
    QTest::newRow("config not an object") << sim << none << QByteArray(R"({"config":[1],"lights":{"1":{"name":"a"}}})")
                                          << false << false << QStringList{"a"};
    QTest::newRow("name not a text") << sim << none << QByteArray(R"({"config":{"name":1}})") << false << false
                                     << QStringList();
    QTest::newRow("schedules not objects")
        << sim << none << QByteArray(R"({"config":{"name":"B"},"schedules":{"1":3,"2":"x"}})") << false << true
        << QStringList();
    QTest::newRow("connection closed mid-body")
        << sim << int(SimFault::CloseMidReply) << QByteArray() << true << false << QStringList();
    // A full state may be large, but not without end: beyond 8 MiB it fails like a cut-off one.
    const auto stateOfSize = [](qsizetype size) {
        // Builds a reply of exactly size bytes: the prefix, then size minus the prefix minus 2
        // padding characters, then the two closing bytes. The first row is therefore 8388608 bytes
        // long and the next one is a single byte more.
        const QByteArray start = R"({"config":{"name":"B"},"lights":{"1":{"name":"a"}},"padding":")";
        return start + QByteArray(size - start.size() - 2, 'x') + "\"}";
    };
    QTest::newRow("full state of 8 MiB") << sim << none << stateOfSize(8 * 1024 * 1024) << false << true
                                         << QStringList{"a"};
    QTest::newRow("full state beyond 8 MiB")
        << sim << none << stateOfSize(8 * 1024 * 1024 + 1) << true << false << QStringList();
    QTest::newRow("connection closed at once")
        << sim << int(SimFault::CloseAtOnce) << QByteArray() << true << false << QStringList();
    // Failures before any reply, such as a refused connection or a host that cannot form a URL,
    // report an error and send the simulator nothing.
    QTest::newRow("nobody listens at the host")
        << refusedLoopbackHost() << none << QByteArray() << true << false << QStringList();
    QTest::newRow("host that is no host")
        << "127.0.0.1/evil?" << none << QByteArray() << true << false << QStringList();
    QTest::newRow("absent host") << QString("(absent)") << none << QByteArray() << true << false << QStringList();
}

void TestHue::badReadReplies() {
    QFETCH(QString, host);
    QFETCH(int, fault);
    QFETCH(QByteArray, reply);
    QFETCH(bool, failed);
    QFETCH(bool, authenticated);
    QFETCH(QStringList, lamps);
    BridgeFixture bridge;
    bridge.sim.setFault(static_cast<SimFault>(fault));
    // Rows without a fault always override the state reply, even with an empty body. Fault rows
    // without a body keep the simulator's normal reply and let the fault cut it.
    if (!reply.isNull() || fault == int(SimFault::None))
        bridge.sim.setReplyOverride("GET", "/api/" + bridge.username, 200, reply);
    // A null host becomes the simulator's address, "(absent)" becomes an empty host, and any other
    // text is used as written.
    const QString target = host.isNull() ? bridge.sim.hostWithPort() : host == "(absent)" ? QString() : host;
    const auto hue = RZHue::initWithHueHost(target, bridge.username);
    const auto outcome = bridge.read(hue);
    QVERIFY(outcome.completed);
    QCOMPARE(bool(outcome.error), failed);
    // A failed read returns no hue, but the object passed in is still checked below for what it
    // kept.
    QCOMPARE(outcome.hue == nullptr, failed);
    QCOMPARE(hue->authenticated(), authenticated);
    QCOMPARE(lampNames(*hue), lamps);
    // Any host other than the simulator's must leave the simulator with no requests.
    if (!host.isNull())
        QVERIFY(bridge.sim.requests().isEmpty());
}

void TestHue::badWriteReplies_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("pendingKept");
    QTest::addColumn<bool>("writeSuccess");
    const int none = int(SimFault::None);
    // Replies without an error entry count as success and clear pending changes, whatever their
    // shape. One error entry, a status outside 2xx or a cut connection keeps the changes and marks
    // the write failed.
    QTest::newRow("object where a list was expected")
        << none << 200 << QByteArray(R"({"name":"other"})") << false << true;
    QTest::newRow("not JSON") << none << 200 << QByteArray("ok") << false << true;
    QTest::newRow("empty list") << none << 200 << QByteArray("[]") << false << true;
    QTest::newRow("entries of the wrong type")
        << none << 200 << QByteArray(R"([1,"error",{"success":2}])") << false << true;
    QTest::newRow("two successes and an error")
        << none << 200 << QByteArray(R"([{"success":{}},{"error":{"type":7}},{"success":{}}])") << true << false;
    QTest::newRow("server error with an object body")
        << none << 500 << QByteArray(R"({"message":"internal error"})") << true << false;
    QTest::newRow("server error with success entries")
        << none << 503 << QByteArray(R"([{"success":{}}])") << true << false;
    QTest::newRow("client error with an empty body") << none << 400 << QByteArray("") << true << false;
    QTest::newRow("closed mid-body") << int(SimFault::CloseMidReply) << 200 << QByteArray() << true << false;
}

void TestHue::badWriteReplies() {
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, pendingKept);
    QFETCH(bool, writeSuccess);
    BridgeFixture bridge;
    // The first lamp is lamp number 1, so the override below targets its state path.
    const auto hue = bridge.read().hue;
    const auto light = hue->lights().first();
    bridge.sim.setFault(static_cast<SimFault>(fault));
    // Fault rows carry a null body and keep the normal PUT handler, which the fault then cuts.
    if (!reply.isNull())
        bridge.sim.setReplyOverride("PUT", "/api/" + bridge.username + "/lights/1/state", status, reply);
    // A reply the bridge refused is logged; a lost connection is nobody's verdict and logs nothing.
    if (!writeSuccess && fault == int(SimFault::None))
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error writing values!\n"));
    // ignoreMessage also fails the test when the message never arrives, so every refused write
    // must log that line.
    light->setOn(true);
    light->write();
    // The write runs asynchronously; waiting until idle lets its reply be handled before the lamp
    // is checked.
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(light->pendingChanges().isEmpty(), !pendingKept);
    QCOMPARE(light->writeSuccess(), writeSuccess);
    // A reply never rewrites what the lamp read from the bridge.
    QCOMPARE(light->name(), QStringLiteral("Lamp 1"));
    QCOMPARE(light->brightness(), std::optional<double>(254));
}

void TestHue::setHostReaddressesLamps() {
    BridgeFixture bridge;
    const auto hue = bridge.read().hue;
    // The new host has no port, so none of the URLs below carries one. The bridge's URLs and every
    // lamp's URLs follow the new host and username together.
    hue->setHost("10.0.0.9");
    hue->setUsername("NEWUSER");
    QCOMPARE(hue->readURL(), QUrl("http://10.0.0.9/api/NEWUSER"));
    QCOMPARE(hue->writeURL(), QUrl("http://10.0.0.9/api/NEWUSER/config"));
    for (const auto& light : hue->lights()) {
        QCOMPARE(light->host(), QStringLiteral("10.0.0.9"));
        QCOMPARE(light->readURL(), QUrl(QStringLiteral("http://10.0.0.9/api/NEWUSER/lights/%1").arg(*light->number())));
    }
}

void TestHue::switchingAllLamps() {
    BridgeFixture bridge;
    const auto hue = bridge.read().hue;
    // The brightness stays pending on lamp 2, so that lamp's off command carries bri along, while
    // the other two lamps send on alone.
    hue->lights().at(1)->setBrightness(5);
    // Dropping the initial GET makes the count below exactly the three PUTs.
    bridge.sim.clearRequests();
    hue->allLightsOff();
    QVERIFY(bridge.waitForRequests(3));
    // Keyed by method and path, so the checks do not depend on the order in which the PUTs arrive.
    QMap<QString, QJsonValue> bodies;
    for (const SimRequest& request : bridge.sim.requests())
        bodies.insert(request.method + ' ' + request.path, request.body);
    const QString lamp = "PUT /api/" + bridge.username + "/lights/%1/state";
    QCOMPARE(bodies.value(lamp.arg(1)), QJsonValue(QJsonObject{{"on", false}}));
    QCOMPARE(bodies.value(lamp.arg(2)), QJsonValue(QJsonObject{{"on", false}, {"bri", 5}}));
    QCOMPARE(bodies.value(lamp.arg(3)), QJsonValue(QJsonObject{{"on", false}}));
    QCOMPARE(bridge.sim.requests().size(), 3);

    hue->allLightsOn();
    // Six requests in all since the clear; after them the simulator holds lamp 3 as on.
    QVERIFY(bridge.waitForRequests(6));
    QCOMPARE(bridge.sim.light(3)["state"].toObject()["on"], QJsonValue(true));
}

void TestHue::switchingWithoutLampsSendsNothing() {
    BridgeFixture bridge;
    // A hue that was never read has no lamps, so none of the bulk calls has anything to send.
    const auto hue = bridge.freshHue();
    hue->allLightsOff();
    hue->allLightsOn();
    hue->writeAll();
    QVERIFY(BridgeFixture::waitUntilIdle());
    QVERIFY(bridge.sim.requests().isEmpty());
}

void TestHue::writeAllWritesEveryLamp() {
    BridgeFixture bridge;
    // Lamp 2's state is replaced by one holding only on before the read.
    bridge.sim.setLightState(2, QJsonObject{{"on", true}});
    const auto hue = bridge.read().hue;
    bridge.sim.clearRequests();
    hue->writeAll();
    // One PUT per lamp, the initial read having been cleared before.
    QVERIFY(bridge.waitForRequests(3));
    QCOMPARE(bridge.sim.requests().size(), 3);
    // A white lamp that is on takes its state back, and lamps that are off take being off.
    for (const auto& light : hue->lights())
        QVERIFY2(light->writeSuccess(), qPrintable(light->writeMessage()));
}

void TestHue::registration_data() {
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("keepsProposed");
    QTest::newRow("today's bridge makes the username up") << true << false;
    // Even a simulator that keeps a proposed username returns one that differs from the generated
    // one, because the body proposes none.
    QTest::newRow("bridge from before 2016 makes one up too") << true << true;
    QTest::newRow("link button not pressed") << false << false;
}

// The body proposes no username (today's bridges refuse one that does); the bridge's own comes back.
void TestHue::registration() {
    QFETCH(bool, pressed);
    QFETCH(bool, keepsProposed);
    BridgeFixture bridge;
    bridge.sim.setKeepsProposedUsername(keepsProposed);
    if (pressed)
        bridge.sim.pressLinkButton();
    // The generated username only fills the new hue; it never reaches the request body.
    const QString generated = RZHue::generateUsername();
    const auto hue = RZHue::initWithHueHost(bridge.sim.hostWithPort(), generated);
    QStringList received;
    hue->registerUsername([&](QString username) { received << username; });
    QVERIFY(bridge.waitForRequests(1));
    QCOMPARE(bridge.lastRequest().method, QStringLiteral("POST"));
    QCOMPARE(bridge.lastRequest().path, QStringLiteral("/api/"));
    QCOMPARE(bridge.lastRequest().rawBody, QByteArray(R"({"devicetype":"Lumetta"})"));
    // Without the link button the callback is never called; with it, it is called exactly once.
    QCOMPARE(received.size(), pressed ? 1 : 0);
    if (!pressed)
        return;
    QVERIFY(received.first() != generated);
    QVERIFY(bridge.sim.users().contains(received.first()));
    // A fresh read with the returned username is authenticated.
    QVERIFY(bridge.read(RZHue::initWithHueHost(bridge.sim.hostWithPort(), received.first())).hue->authenticated());
}

void TestHue::registrationAfterAutomaticLinkPress() {
    BridgeFixture bridge;
    // The simulator presses its own link button after a delay, so the first attempt comes before
    // the press.
    bridge.sim.setAutoPressLinkAfter(0.05);
    const auto hue = RZHue::initWithHueHost(bridge.sim.hostWithPort(), RZHue::generateUsername());
    QStringList received;
    hue->registerUsername([&](QString username) { received << username; });
    QVERIFY(bridge.waitForRequests(1));
    // The attempt made before the press got nothing back.
    QVERIFY(received.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return bridge.sim.linkButtonPressed(); }));
    // Registering again after the press succeeds; the two requests are the two attempts.
    hue->registerUsername([&](QString username) { received << username; });
    QVERIFY(bridge.waitForRequests(2));
    QCOMPARE(received.size(), 1);
}

void TestHue::generatedUsernames() {
    const QString first = RZHue::generateUsername();
    const QString second = RZHue::generateUsername();
    // Each generated username is 32 uppercase hexadecimal characters, and two calls give different
    // values.
    const QRegularExpression form("^[0-9A-F]{32}$");
    QVERIFY(form.match(first).hasMatch());
    QVERIFY(form.match(second).hasMatch());
    QVERIFY(first != second);
}

void TestHue::descriptionText() {
    BridgeFixture bridge(2);
    const auto hue = bridge.read().hue;
    const QString url = "http://" + bridge.sim.hostWithPort() + "/api/" + bridge.username;
    // Bridge fields, read and write URLs, lamp and schedule counts, then each lamp's own
    // description with a newline after it.
    QCOMPARE(hue->description(), "Name: Philips hue\nVersion: 01041302\nreadURL: " + url + "\nwriteURL: " + url +
                                     "/config\nNumber of lights: 2\nNumber of schedules: 0\n" +
                                     hue->lights().at(0)->description() + "\n" + hue->lights().at(1)->description() +
                                     "\n");
    // With no host or username, the unset fields and both URLs print as (null) and the counts as
    // 0.
    QCOMPARE(RZHue::initWithHueHost(QString(), QString())->description(),
             QStringLiteral("Name: (null)\nVersion: (null)\nreadURL: (null)\nwriteURL: (null)\nNumber of lights: 0\n"
                            "Number of schedules: 0\n"));
}

QTEST_GUILESS_MAIN(TestHue)
#include "tst_hue.moc"
