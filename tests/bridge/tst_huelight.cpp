/*
 * Drives RZHueLight against a simulated bridge from BridgeFixture. The tests check the HTTP
 * requests it sends, how replies keep or clear its pending changes, the verdicts passed to rename
 * and alarm callers, what gets logged and its description text. Each test builds a fixture, reads
 * a light, clears the recorded requests so that only the action's own traffic counts, then acts
 * and waits for a count of requests or for idleness. After that it inspects sim.requests(),
 * errorsAnswered() or the light's writeSuccess, writeMessage and pendingChanges. Log checks swap
 * in captureLog around the action and restore the previous handler afterwards.
 */
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "support/BridgeFixture.h"
#include "support/LoopbackAddresses.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Shared by every test that installs captureLog. Each of them clears it first, so messages from
// earlier tests do not leak in.
QStringList capturedLog;

// Keeps only the message text and drops the type and context, so tests compare exact strings,
// prefix included.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    capturedLog << message;
}

using LightAction = std::function<void(RZHueLight&)>;
// A rename or a schedule, sent with the verdict given.
using LightRequest = std::function<void(RZHueLight&, RZHueLight::RequestVerdict)>;

} // namespace

// Registers the function types and the lamp kind so they can serve as QTest data columns.
Q_DECLARE_METATYPE(LightAction)
Q_DECLARE_METATYPE(SimLampKind)
Q_DECLARE_METATYPE(LightRequest)

class TestHueLight : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void writeAll_data();
    void writeAll();
    void bridgeRefusesWhatLampsCannotTake_data();
    void bridgeRefusesWhatLampsCannotTake();
    void writeWithoutPendingChangesSendsNothing();
    void settersSendAtOnceWhenUpdatesAreNotHeld();
    void replyWithErrorKeepsPendingChanges();
    void errorLogNeverCarriesTheUsername();
    void replyWithSuccessOnlyEmptiesPendingChanges();
    void stateRequestsCarryStateKeysOnly();
    void ownFieldsVerdicts_data();
    void ownFieldsVerdicts();
    void ownFieldsVerdictsWithoutAnErrorEntry_data();
    void ownFieldsVerdictsWithoutAnErrorEntry();
    void descriptionText();
    void descriptionOfUnaddressedLamp();
};

// Each row holds one action on lamp 1 and the single request it must cause: method, path under the
// fixture's username, and JSON body.
void TestHueLight::requests_data() {
    QTest::addColumn<LightAction>("action");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    const QString user = "/api/0123456789ABCDEF0123456789ABCDEF";
    // No clamping happens on the client: 300 goes out as set.
    QTest::newRow("brightness out of range is sent unchanged") << LightAction([](RZHueLight& l) {
        l.setBrightness(300);
        l.write();
    }) << "PUT" << user + "/lights/1/state" << QJsonObject{{"bri", 300}};
    // A later setter overwrites the same pending key, so only the last value is sent.
    QTest::newRow("last on/off wins") << LightAction([](RZHueLight& l) {
        l.setOn(false);
        l.setOn(true);
        l.write();
    }) << "PUT" << user + "/lights/1/state"
                                      << QJsonObject{{"on", true}};
    QTest::newRow("colour setters") << LightAction([](RZHueLight& l) {
        l.setHue(65520);
        l.setSaturation(0.5);
        l.setXy(QList<double>{0.3, 0.4});
        l.setColorTemperature(200);
        l.write();
    }) << "PUT" << user + "/lights/1/state"
                                    << QJsonObject{
                                           {"hue", 65520}, {"sat", 0.5}, {"xy", QJsonArray{0.3, 0.4}}, {"ct", 200}};
    // Setting nullopt removes the pending hue key, leaving only sat 7.
    QTest::newRow("absent value removes its key") << LightAction([](RZHueLight& l) {
        l.setHue(5);
        l.setSaturation(7);
        l.setHue(std::nullopt);
        l.write();
    }) << "PUT" << user + "/lights/1/state" << QJsonObject{{"sat", 7}};
    // The transition time is sent only together with a real change. On its own it sends nothing,
    // as writeWithoutPendingChangesSendsNothing shows.
    QTest::newRow("transition time rides along") << LightAction([](RZHueLight& l) {
        l.setTransitionTime(4);
        l.setOn(true);
        l.write();
    }) << "PUT" << user + "/lights/1/state" << QJsonObject{{"on", true}, {"transitiontime", 4}};
    // Flashing and stopping send at once, without write().
    QTest::newRow("flash") << LightAction([](RZHueLight& l) { l.flashRepeatedly(); }) << "PUT"
                           << user + "/lights/1/state" << QJsonObject{{"alert", "lselect"}};
    QTest::newRow("stop flashing") << LightAction([](RZHueLight& l) { l.stopFlashing(); }) << "PUT"
                                   << user + "/lights/1/state" << QJsonObject{{"alert", "none"}};
    // The rename goes to the lamp resource rather than /state and carries only the name, so the
    // pending on=true is left out.
    QTest::newRow("rename goes to the lamp resource without pending state") << LightAction([](RZHueLight& l) {
        l.setOn(true);
        l.rename("Porch");
    }) << "PUT" << user + "/lights/1" << QJsonObject{{"name", "Porch"}};
    // The expected schedule body. Its command targets the lamp's state resource with a single on
    // value taken from the switch text.
    const auto schedule = [&](bool on) {
        return QJsonObject{
            {"name", "Wake"},
            {"description", "Morning"},
            {"localtime", "2026-12-16T06:30:00"},
            {"status", "enabled"},
            {"command",
             QJsonObject{{"address", user + "/lights/1/state"}, {"method", "PUT"}, {"body", QJsonObject{{"on", on}}}}}};
    };
    QTest::newRow("alarm on") << LightAction(
                                     [](RZHueLight& l) { l.setalarm("Wake", "Morning", "on", "2026-12-16T06:30:00"); })
                              << "POST" << user + "/schedules" << schedule(true);
    QTest::newRow("alarm off") << LightAction([](RZHueLight& l) {
        l.setalarm("Wake", "Morning", "off", "2026-12-16T06:30:00");
    }) << "POST" << user + "/schedules"
                               << schedule(false);
    // The switch text is compared case-sensitively, so "ON" yields on=false.
    QTest::newRow("alarm with any other switch text is off")
        << LightAction([](RZHueLight& l) { l.setalarm("Wake", "Morning", "ON", "2026-12-16T06:30:00"); }) << "POST"
        << user + "/schedules" << schedule(false);
    // A pending brightness is not folded into the schedule's command.
    QTest::newRow("alarm without pending state") << LightAction([](RZHueLight& l) {
        l.setBrightness(12);
        l.setalarm("Wake", "Morning", "on", "2026-12-16T06:30:00");
    }) << "POST" << user + "/schedules" << schedule(true);
}

// Exactly one request must be recorded, and its body is compared as a whole JSON value, so any
// extra key fails the row.
void TestHueLight::requests() {
    QFETCH(LightAction, action);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    QVERIFY(light);
    bridge.sim.clearRequests();
    action(*light);
    QVERIFY(bridge.waitForRequests(1));
    QCOMPARE(bridge.sim.requests().size(), 1);
    QCOMPARE(bridge.lastRequest().method, method);
    QCOMPARE(bridge.lastRequest().path, path);
    QCOMPARE(bridge.lastRequest().body, QJsonValue(body));
}

// state goes into the simulator as lamp 1's state. An optional "pending" object is applied through
// setters before writeAll. The expected values beyond those in state are the simulator's own lamp
// values.
void TestHueLight::writeAll_data() {
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("off sends only on") << QJsonObject{{"on", false}} << QJsonObject{{"on", false}};
    // With the lamp off, writeAll sends only on=false, even though brightness and hue are pending.
    QTest::newRow("off sends only on, whatever was pending")
        << QJsonObject{{"on", false}, {"pending", QJsonObject{{"bri", 12}, {"hue", 100}}}}
        << QJsonObject{{"on", false}};
    QTest::newRow("colour temperature mode") << QJsonObject{{"on", true}, {"colormode", "ct"}}
                                             << QJsonObject{{"on", true}, {"bri", 254}, {"hue", 8418}, {"ct", 366}};
    QTest::newRow("hue and saturation mode") << QJsonObject{{"on", true}, {"colormode", "hs"}}
                                             << QJsonObject{{"on", true}, {"bri", 254}, {"hue", 8418}, {"sat", 140}};
    QTest::newRow("xy mode") << QJsonObject{{"on", true}, {"colormode", "xy"}}
                             << QJsonObject{
                                    {"on", true}, {"bri", 254}, {"hue", 8418}, {"xy", QJsonArray{0.4573, 0.41}}};
    // With a null colour mode and null hue, only on and bri go out.
    QTest::newRow("lamp without colour") << QJsonObject{{"on", true},
                                                        {"colormode", QJsonValue::Null},
                                                        {"hue", QJsonValue::Null}}
                                         << QJsonObject{{"on", true}, {"bri", 254}};
}

// take() removes "pending" from state, so the simulator never receives it as a lamp field.
void TestHueLight::writeAll() {
    QFETCH(QJsonObject, state);
    QFETCH(QJsonObject, body);
    BridgeFixture bridge;
    const QJsonObject pending = state.take("pending").toObject();
    bridge.sim.setLightState(1, state);
    const auto light = bridge.readLight();
    QVERIFY(light);
    if (pending.contains("bri"))
        light->setBrightness(pending["bri"].toDouble());
    if (pending.contains("hue"))
        light->setHue(pending["hue"].toDouble());
    bridge.sim.clearRequests();
    light->writeAll();
    QVERIFY(bridge.waitForRequests(1));
    QCOMPARE(bridge.lastRequest().body, QJsonValue(body));
    // writeMessage is printed on failure so the refused reply shows in the test output.
    QVERIFY2(light->writeSuccess(), qPrintable(light->writeMessage()));
}

// errorTypes lists, in order, the error types the simulator answered. An empty list means the
// write was accepted. Each refused parameter gives its own entry: saturation plus colour
// temperature to a dimmable lamp gives two.
void TestHueLight::bridgeRefusesWhatLampsCannotTake_data() {
    QTest::addColumn<SimLampKind>("kind");
    QTest::addColumn<bool>("on");
    QTest::addColumn<LightAction>("action");
    QTest::addColumn<QList<int>>("errorTypes");
    // Wraps setters so that write() follows them, keeping the changes pending until then.
    const auto set = [](std::function<void(RZHueLight&)> setters) {
        return LightAction([setters](RZHueLight& l) {
            setters(l);
            l.write();
        });
    };
    QTest::newRow("hue to a white lamp") << SimLampKind::ColorTemperature << true
                                         << set([](RZHueLight& l) { l.setHue(100); }) << QList<int>{6};
    QTest::newRow("xy to a white lamp") << SimLampKind::ColorTemperature << true << set([](RZHueLight& l) {
        l.setXy(QList<double>{0.3, 0.3});
    }) << QList<int>{6};
    QTest::newRow("colour temperature to a white lamp")
        << SimLampKind::ColorTemperature << true << set([](RZHueLight& l) { l.setColorTemperature(300); })
        << QList<int>{};
    QTest::newRow("saturation and colour temperature to a dimmable lamp")
        << SimLampKind::Dimmable << true << set([](RZHueLight& l) {
               l.setSaturation(10);
               l.setColorTemperature(300);
           })
        << QList<int>{6, 6};
    QTest::newRow("brightness to a lamp that is off")
        << SimLampKind::Color << false << set([](RZHueLight& l) { l.setBrightness(10); }) << QList<int>{201};
    // Switching on in the same write lets the brightness through, whereas on its own it is refused
    // while the lamp is off.
    QTest::newRow("brightness switching a lamp on") << SimLampKind::Color << false << set([](RZHueLight& l) {
        l.setOn(true);
        l.setBrightness(10);
    }) << QList<int>{};
    // Switching off in the same write makes the hue change be refused.
    QTest::newRow("colour to a lamp being switched off") << SimLampKind::Color << true << set([](RZHueLight& l) {
        l.setOn(false);
        l.setHue(100);
    }) << QList<int>{201};
    // A flash sent to a lamp that is off is accepted.
    QTest::newRow("a flash of a lamp that is off")
        << SimLampKind::Dimmable << false << LightAction([](RZHueLight& l) { l.flashRepeatedly(); }) << QList<int>{};
    QTest::newRow("colour temperature out of range")
        << SimLampKind::Color << true << set([](RZHueLight& l) { l.setColorTemperature(600); }) << QList<int>{7};
}

// The simulated bridge answers state writes as bridges do; the lamp keeps what was refused.
void TestHueLight::bridgeRefusesWhatLampsCannotTake() {
    QFETCH(SimLampKind, kind);
    QFETCH(bool, on);
    QFETCH(LightAction, action);
    QFETCH(QList<int>, errorTypes);
    // The fixture is built with 0, and then the single lamp is added with the row's kind and on
    // state.
    BridgeFixture bridge(0);
    bridge.sim.addLight("Lamp", 1, kind);
    bridge.sim.setLightState(1, {{"on", on}});
    const auto light = bridge.readLight();
    bridge.sim.clearRequests();
    action(*light);
    QVERIFY(BridgeFixture::waitUntilIdle());
    QList<int> answered;
    for (const QJsonObject& error : bridge.sim.errorsAnswered())
        answered << error.value("type").toInt();
    QCOMPARE(answered, errorTypes);
    // One outcome drives both checks: any refusal fails the write and keeps every pending change,
    // while full acceptance empties them.
    QCOMPARE(light->writeSuccess(), errorTypes.isEmpty());
    QCOMPARE(light->pendingChanges().isEmpty(), errorTypes.isEmpty());
}

// A transition time alone counts as no change: write() sends nothing and leaves the pending
// changes empty.
void TestHueLight::writeWithoutPendingChangesSendsNothing() {
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    bridge.sim.clearRequests();
    light->setTransitionTime(10);
    light->write();
    QVERIFY(BridgeFixture::waitUntilIdle());
    QVERIFY(bridge.sim.requests().isEmpty());
    QVERIFY(light->pendingChanges().isEmpty());
}

// Lamps read through the fixture hold updates by default. Once holding is off, a setter sends
// straight away with only its own key.
void TestHueLight::settersSendAtOnceWhenUpdatesAreNotHeld() {
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    QVERIFY(light->holdUpdates());
    bridge.sim.clearRequests();
    light->setHoldUpdates(false);
    light->setBrightness(10);
    QVERIFY(bridge.waitForRequests(1));
    QCOMPARE(bridge.lastRequest().body, QJsonValue(QJsonObject{{"bri", 10}}));
}

// Only bri 300 is refused, yet the write fails as a whole and all three pending keys stay,
// including the accepted on and hue. writeMessage renders the error entry as indented key = value
// text, and the log receives it once after a fixed prefix.
void TestHueLight::replyWithErrorKeepsPendingChanges() {
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    capturedLog.clear();
    const auto previous = qInstallMessageHandler(captureLog);
    light->setOn(true);
    light->setBrightness(300);
    light->setHue(100);
    light->write();
    QVERIFY(BridgeFixture::waitUntilIdle());
    qInstallMessageHandler(previous);
    QVERIFY(!light->writeSuccess());
    QCOMPARE(light->pendingChanges(), (QJsonObject{{"on", true}, {"bri", 300}, {"hue", 100}}));
    QCOMPARE(light->writeMessage(),
             QStringLiteral("{\n    address = \"/lights/1/state/bri\";\n    description = \"invalid "
                            "value, 300, for parameter, bri\";\n    type = 7;\n}\n"));
    QCOMPARE(capturedLog, QStringList{"Error writing values!\n" + light->writeMessage()});
    QCOMPARE(light->name(), QStringLiteral("Lamp 1"));
}

// The reply override returns an error whose address contains the username. The single log line
// must not show the username, while writeMessage keeps the full reply.
void TestHueLight::errorLogNeverCarriesTheUsername() {
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    const QString path = "/api/" + bridge.username + "/lights/1/state";
    bridge.sim.setReplyOverride("PUT", path, 200, R"([{"error":{"type":3,"address":")" + path.toUtf8() + R"("}}])");
    capturedLog.clear();
    const auto previous = qInstallMessageHandler(captureLog);
    light->setOn(true);
    light->write();
    QVERIFY(BridgeFixture::waitUntilIdle());
    qInstallMessageHandler(previous);
    QCOMPARE(capturedLog.size(), 1);
    QVERIFY(capturedLog.first().startsWith("Error writing values!\n"));
    QVERIFY(!capturedLog.first().contains(bridge.username));
    QVERIFY(light->writeMessage().contains(bridge.username));
}

// on stays pending while flashRepeatedly sends. After the successful reply the pending changes are
// empty, writeMessage is empty and the simulated lamp shows the lselect alert.
void TestHueLight::replyWithSuccessOnlyEmptiesPendingChanges() {
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    light->setOn(true);
    light->flashRepeatedly();
    QVERIFY(BridgeFixture::waitUntilIdle());
    QVERIFY(light->writeSuccess());
    QVERIFY(light->pendingChanges().isEmpty());
    QCOMPARE(light->writeMessage(), QString(""));
    QCOMPARE(bridge.sim.light(1)["state"].toObject()["alert"], QJsonValue("lselect"));
}

// Neither a schedule nor a rename leaves a field behind for the state requests that follow, also
// while their replies are still out.
void TestHueLight::stateRequestsCarryStateKeysOnly() {
    // The reply delay keeps earlier replies outstanding while later requests go out. The four
    // requests are the schedule, the rename, stopFlashing and write. The last body still carries
    // alert "none" because stopFlashing's reply has not arrived yet, but no name or schedule field
    // appears.
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    bridge.sim.clearRequests();
    bridge.sim.setReplyDelay(100);
    light->setalarm("Wake", "Morning", "on", "2026-12-16T06:30:00");
    light->rename("Porch");
    light->stopFlashing();
    light->setBrightness(20);
    light->write();
    QVERIFY(bridge.waitForRequests(4));
    const QList<SimRequest> requests = bridge.sim.requests();
    QCOMPARE(requests.size(), 4);
    const QString state = "/api/0123456789ABCDEF0123456789ABCDEF/lights/1/state";
    QCOMPARE(requests.at(2).path, state);
    QCOMPARE(requests.at(2).body, QJsonValue(QJsonObject{{"alert", "none"}}));
    QCOMPARE(requests.at(3).path, state);
    QCOMPARE(requests.at(3).body, QJsonValue(QJsonObject{{"alert", "none"}, {"bri", 20}}));
}

// refusal is the text the verdict must carry. A null string means accepted. A 32-character name
// passes and 33 characters are refused, while an alarm one hour ahead passes and one 60 seconds
// back is refused.
void TestHueLight::ownFieldsVerdicts_data() {
    QTest::addColumn<LightRequest>("request");
    QTest::addColumn<QString>("refusal");
    const QString tooLong(33, u'x');
    const auto rename = [](const QString& name) {
        return LightRequest([name](RZHueLight& l, RZHueLight::RequestVerdict v) { l.rename(name, std::move(v)); });
    };
    const auto alarmAt = [](const QDateTime& moment) {
        return LightRequest([moment](RZHueLight& l, RZHueLight::RequestVerdict v) {
            l.setalarm("Wake", "Morning", "on", moment.toString("yyyy-MM-dd'T'HH:mm:ss"), std::move(v));
        });
    };
    QTest::newRow("name taken") << rename("Porch") << QString();
    QTest::newRow("name of 32 characters taken") << rename(QString(32, u'x')) << QString();
    QTest::newRow("empty name refused") << rename("") << "invalid value, , for parameter, name";
    QTest::newRow("name too long refused") << rename(tooLong) << "invalid value, " + tooLong + ", for parameter, name";
    const QDateTime now = QDateTime::currentDateTime();
    QTest::newRow("alarm ahead taken") << alarmAt(now.addSecs(3600)) << QString();
    // The refusal text quotes the time, so it is formatted from the same now that the row's action
    // uses.
    const QString past = now.addSecs(-60).toString("yyyy-MM-dd'T'HH:mm:ss");
    QTest::newRow("alarm in the past refused")
        << alarmAt(now.addSecs(-60)) << "invalid value, " + past + ", for parameter, localtime";
}

// The sender hears why the bridge refused, and the pending state changes stay as they were.
void TestHueLight::ownFieldsVerdicts() {
    QFETCH(LightRequest, request);
    QFETCH(QString, refusal);
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    light->setBrightness(12);
    // The outer optional is set once the callback runs, and the inner one holds the refusal, if
    // any.
    std::optional<std::optional<QString>> verdict;
    request(*light, [&verdict](const std::optional<QString>& reason) { verdict = reason; });
    QTRY_VERIFY(verdict.has_value());
    QCOMPARE(verdict->value_or(QString()), refusal);
    QCOMPARE(light->writeSuccess(), refusal.isNull());
    // The pending brightness is neither sent with the rename or alarm nor dropped by its verdict.
    QCOMPARE(light->pendingChanges(), (QJsonObject{{"bri", 12}}));
}

// Both situations give the rename no error entry to read: an HTTP 500 with an empty array, or no
// answer at all.
void TestHueLight::ownFieldsVerdictsWithoutAnErrorEntry_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("HTTP error") << "status";
    QTest::newRow("no bridge at the host") << "gone";
}

void TestHueLight::ownFieldsVerdictsWithoutAnErrorEntry() {
    QFETCH(QString, situation);
    BridgeFixture bridge;
    const auto light = bridge.readLight();
    const QString path = "/api/" + bridge.username + "/lights/1";
    bridge.sim.setReplyOverride("PUT", path, 500, "[]");
    if (situation == "gone")
        light->setHost(refusedLoopbackHost());
    std::optional<std::optional<QString>> verdict;
    light->rename("Porch", [&verdict](const std::optional<QString>& reason) { verdict = reason; });
    QTRY_VERIFY(verdict.has_value());
    QVERIFY(verdict->has_value());
    if (situation == "status")
        QCOMPARE(**verdict, QStringLiteral("The bridge answered with HTTP status 500"));
    else
        QVERIFY(!(*verdict)->isEmpty());
}

// The lines come in a fixed order. A null hue prints "(null)", booleans print True and False, xy
// prints as an indented parenthesised list and empty pending changes as "{\n}". Both URLs come
// from the simulator host with its port.
void TestHueLight::descriptionText() {
    BridgeFixture bridge;
    bridge.sim.setLightState(1, QJsonObject{{"on", true}, {"hue", QJsonValue::Null}, {"colormode", "xy"}});
    const auto light = bridge.readLight();
    QVERIFY(light);
    const QString url = "http://" + bridge.sim.hostWithPort() + "/api/0123456789ABCDEF0123456789ABCDEF/lights/1";
    QCOMPARE(light->description(), "Light Name: Lamp 1\n"
                                   "\tgetURL: " +
                                       url +
                                       "\n"
                                       "\tputURL: " +
                                       url +
                                       "/state\n"
                                       "\tNumber: 1\n"
                                       "\tType: Extended color light\n"
                                       "\tVersion: 66009461\n"
                                       "\tModel ID: LCT001\n"
                                       "\tOn: True\n"
                                       "\tBrightness: 254\n"
                                       "\tColor Mode: xy\n"
                                       "\tHue: (null)\n"
                                       "\tReachable: True\n"
                                       "\tSaturation: 140\n"
                                       "\tColor Temperature: 366\n"
                                       "\txy: (\n    0.4573,\n    0.41\n)\n"
                                       "\tPending changes: {\n}\n");
}

// A lamp built with init() has no bridge, so unset fields print "(null)" and it is not reachable.
// Its setters stay pending, printed in key order with false as 0: bri comes before on even though
// on was set first.
void TestHueLight::descriptionOfUnaddressedLamp() {
    const auto light = RZHueLight::init();
    light->setOn(false);
    light->setBrightness(12.5);
    QVERIFY(
        light->description().startsWith("Light Name: (null)\n\tgetURL: (null)\n\tputURL: (null)\n\tNumber: (null)\n"));
    QVERIFY(light->description().endsWith("\tReachable: False\n\tSaturation: (null)\n\tColor Temperature: (null)\n"
                                          "\txy: (null)\n\tPending changes: {\n    bri = 12.5;\n    on = 0;\n}\n"));
}

QTEST_GUILESS_MAIN(TestHueLight)
#include "tst_huelight.moc"
