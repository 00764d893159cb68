// The label and state texts cut from real lamp descriptions.
#include "bridge/LampDescriptionCuts.h"
#include "bridge/RZHueLight.h"

#include <QJsonObject>
#include <QTest>

namespace {

// A lamp as a full-state read leaves it, addressed like one of the bridge's.
std::shared_ptr<RZHueLight> lampFrom(const QJsonObject& lamp) {
    // The number, host and username are fixed after reading, so the descriptions built here differ
    // only by the lamp JSON.
    auto light = RZHueLight::init();
    light->readFromJSONDictionary(QJsonValue(lamp));
    light->setNumber(3);
    light->setHost(QStringLiteral("127.0.0.1:8080"));
    light->setUsername(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    return light;
}

// A name of QJsonValue::Undefined leaves the "name" key out entirely; the "no name" row relies on
// this to get "(null)".
QJsonObject named(const QJsonValue& name, const QJsonObject& state) {
    QJsonObject lamp{{"state", state}, {"type", "Extended color light"}};
    if (!name.isUndefined())
        lamp.insert("name", name);
    return lamp;
}

const QJsonObject colorOn{{"on", true}, {"bri", 254}, {"hue", 43680}, {"sat", 170}, {"reachable", true}};

} // namespace

class TestLampDescriptionCuts : public QObject {
    Q_OBJECT
private slots:
    // The expected label is everything after "Light Name:", from the leading blank through the
    // "\n\t" that starts the next line. Only the on value keeps its leading blank. Missing fields
    // read "(null)", except reachable, which reads "False".
    void cutsOfALamp_data() {
        QTest::addColumn<QJsonObject>("lamp");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("values"); // on, brightness, hue, reachable, saturation

        const QStringList colorOnValues{" True", "254", "43680", "True", "170"};
        QTest::newRow("a name") << named("Kitchen", colorOn) << " Kitchen\n\t" << colorOnValues;
        QTest::newRow("off, unreachable, no colour")
            << named("Desk", {{"on", false}, {"reachable", false}}) << " Desk\n\t"
            << QStringList{" False", "(null)", "(null)", "False", "(null)"};
        QTest::newRow("no name") << named(QJsonValue::Undefined, colorOn) << " (null)\n\t" << colorOnValues;
        QTest::newRow("empty name") << named("", colorOn) << " \n\t" << colorOnValues;
        // A fractional brightness of 127.5 is kept as written, not rounded.
        QTest::newRow("fractional brightness") << named("Hall", {{"on", true}, {"bri", 127.5}}) << " Hall\n\t"
                                               << QStringList{" True", "127.5", "(null)", "False", "(null)"};
        // Label words inside a name do not end the label; only a new line that begins with the
        // getURL label does.
        QTest::newRow("name holding getURL:")
            << named("Lamp getURL: x", colorOn) << " Lamp getURL: x\n\t" << colorOnValues;
        QTest::newRow("name holding On: and Brightness:")
            << named("On: Brightness: 1", colorOn) << " On: Brightness: 1\n\t" << colorOnValues;
        QTest::newRow("name holding every label")
            << named("Light Name: getURL: On: Brightness Color Mode Hue: Reachable: Saturation Color Temperature",
                     colorOn)
            << " Light Name: getURL: On: Brightness Color Mode Hue: Reachable: Saturation Color Temperature\n\t"
            << colorOnValues;
        // Only a name that forges a whole line of the description can shorten its own label.
        QTest::newRow("name forging the getURL line") << named("A\n\tgetURL: B", colorOn) << " A\n\t" << colorOnValues;
        // A forged On line stays inside the label, and the values still come from the real lines
        // further on.
        QTest::newRow("name forging the On line")
            << named("A\n\tOn: False", colorOn) << " A\n\tOn: False\n\t" << colorOnValues;
    }
    // The same label must come out of three entry points: the cuts, lampLabel on the text and
    // lampLabel on the lamp.
    void cutsOfALamp() {
        QFETCH(QJsonObject, lamp);
        QFETCH(QString, label);
        QFETCH(QStringList, values);
        const auto light = lampFrom(lamp);
        const QString description = light->description();

        const LampDescriptionCuts cuts = LampDescriptionCuts::of(description);
        QCOMPARE(cuts.label, label);
        // The extra parentheses keep the braced list's commas from splitting QCOMPARE's macro
        // arguments.
        QCOMPARE((QStringList{cuts.on, cuts.brightness, cuts.hue, cuts.reachable, cuts.saturation}), values);
        QCOMPARE(lampLabel(description), label);
        QCOMPARE(lampLabel(*light), label);
    }

    // Texts that are no lamp description (or only part of one) never cut beyond their ends.
    void textsThatAreNoDescription_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        const QString whole = lampFrom(named("Kitchen", colorOn))->description();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("unrelated") << "hello" << QString();
        QTest::newRow("only the first label") << "Light Name:" << QString();
        QTest::newRow("first line only") << "Light Name: Kitchen\n" << QString();
        // Cut just before "putURL", the text still holds the getURL line, which is enough to end
        // the label.
        QTest::newRow("cut after the label") << whole.left(whole.indexOf("putURL")) << " Kitchen\n\t";
        // "Brightness:" is 11 characters, so +13 keeps two characters of its value.
        QTest::newRow("cut inside the brightness line")
            << whole.left(whole.indexOf("Brightness:") + 13) << " Kitchen\n\t";
        // Here getURL comes after On, so the label runs on to it and swallows the On line.
        QTest::newRow("labels out of order") << "Light Name: x\n\tOn: True\n\tgetURL: y\n\tBrightness: 3\n"
                                             << " x\n\tOn: True\n\t";
    }
    // Only the label is compared exactly; each value must be empty or be found in the text, so no
    // cut invents characters.
    void textsThatAreNoDescription() {
        QFETCH(QString, text);
        QFETCH(QString, label);
        const LampDescriptionCuts cuts = LampDescriptionCuts::of(text);
        QCOMPARE(cuts.label, label);
        for (const QString& value : {cuts.on, cuts.brightness, cuts.hue, cuts.reachable, cuts.saturation})
            QVERIFY2(value.isEmpty() || text.contains(value), qPrintable(value));
    }
};

// No application object is created, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestLampDescriptionCuts)
#include "tst_lampdescriptioncuts.moc"
