// The single-lamp window against the simulated bridge: the pop-up, the details, on/off, the
// brightness slider, the colour well and the pointer follower.
#include "bridge/RZHueLight.h"
#include "platform/ColorPanel.h"
#include "platform/ColorWell.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "support/DragChecks.h"
#include "support/LampRequests.h"
#include "support/ShownText.h"
#include "support/StoredBridgeFixture.h"
#include "support/WaitOnClock.h"
#include "windows/RZWindowController.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

namespace {

// Same padding as the rename windows use: label("Lamp 1") gives " Lamp 1\n\t", and tool tips and
// the label's title are compared against this form.
QString label(const QString& name) {
    return QStringLiteral(" %1\n\t").arg(name);
}

// The user picks an entry of the pop-up.
void choose(QComboBox* popup, int position) {
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // the signal is emitted by hand to act like the user.
    popup->setCurrentIndex(position);
    emit popup->activated(position);
}

} // namespace

// Each test builds its own fixture and window, and cleanup() removes the screen overrides the
// follower test installs and then the window and fixture, in that order.
class TestSingleLampWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void popupListsEveryLampInOrder_data();
    void popupListsEveryLampInOrder();
    void firstLampShowsAsChosenAndTheWindowStaysOnScreen();
    void choosingShowsTheLamp();
    void detailsHideTheUsername();
    void actionsBeforeAnyChoiceUseLampZero_data();
    void actionsBeforeAnyChoiceUseLampZero();
    void onOffButtonSwitchesAndRetitles();
    void sliderShowsBrightness_data();
    void sliderShowsBrightness();
    void sliderWritesItsValue();
    void dragSendsFewValuesAndEndsOnTheLast_data();
    void dragSendsFewValuesAndEndsOnTheLast();
    void replyActsOnTheLampChosenSincePress();
    void chosenLampGoneWritesNothing();
    void follower_data();
    void follower();

private:
    RZWindowController* open(StoredBridgeFixture& fixture);

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::shared_ptr<RZWindowController> m_controller;
};

void TestSingleLampWindow::initTestCase() {
    // Set once for the whole case and never reset; the follower's waits below run on this Clock.
    Clock::setSpeedFactor(10);
}

// The modifier flags and capture callback are cleared first, so the follower stops acting before
// the window closes. The capture lambda refers to locals of follower(), so it must not outlive
// that test. The fixture goes last, after the bridge is idle.
void TestSingleLampWindow::cleanup() {
    Screen::setModifierFlagsForTests(std::nullopt);
    Screen::setCaptureForTests({});
    if (m_controller)
        m_controller->close();
    m_controller.reset();
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    m_fixture.reset();
}

// Waiting, then clearing, removes the reads made on opening, so a test sees only requests from its
// own actions. firstLampShowsAsChosenAndTheWindowStaysOnScreen skips this helper to look at the
// window before the bridge answers.
RZWindowController* TestSingleLampWindow::open(StoredBridgeFixture& fixture) {
    m_controller = RZWindowController::initWithWindowNibName(QStringLiteral("RZWindowController"));
    m_controller->showWindow();
    BridgeFixture::waitUntilIdle();
    fixture.bridge.sim.clearRequests();
    return m_controller.get();
}

void TestSingleLampWindow::popupListsEveryLampInOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("usernameKnown");
    QTest::newRow("three lamps") << QStringList{"Desk", "Hall", "Porch"} << true;
    QTest::newRow("two lamps of one name") << QStringList{"Twin", "Twin"} << true;
    // The name is shown as plain text in the entry, with no markup applied, as the itemText check
    // below compares it to the raw string.
    QTest::newRow("a name that looks like markup") << QStringList{"<u>Desk</u> <i>2</i>", "Hall"} << true;
    // Each row builds a fresh fixture, so the stored username stays unknown only for this row.
    QTest::newRow("username not accepted") << QStringList{"Desk"} << false;
}

void TestSingleLampWindow::popupListsEveryLampInOrder() {
    QFETCH(QStringList, names);
    QFETCH(bool, usernameKnown);
    m_fixture = std::make_unique<StoredBridgeFixture>(0);
    for (const QString& name : names)
        m_fixture->bridge.sim.addLight(name);
    // Lamp 1 is off, so once the first lamp is shown the button offers "Turn On".
    m_fixture->bridge.sim.setLightState(1, {{"on", false}});
    if (!usernameKnown)
        m_fixture->storeUnknownUsername();
    QComboBox* popup = open(*m_fixture)->popup();

    // With no accepted username, the pop-up stays empty.
    const int expected = usernameKnown ? int(names.size()) : 0;
    QCOMPARE(popup->count(), expected);
    for (int position = 0; position < expected; ++position) {
        // The entry's data keeps the full label, " Desk\n\t", while its text keeps only the
        // leading blank, " Desk".
        QCOMPARE(popup->itemData(position).toString(), label(names.at(position)));
        QCOMPARE(popup->itemText(position), QStringLiteral(" ") + names.at(position));
    }
    // Filling the list shows the first lamp from the same read, and writes nothing.
    QVERIFY(m_fixture->bridge.sim.requests().isEmpty());
    // "Turn On/Off" is what the button shows when no lamp has been read.
    QCOMPARE(m_controller->buttonOnOff()->text(), usernameKnown ? "Turn On" : "Turn On/Off");
    // The details start with the first lamp's name and a newline only when lamps were read.
    QCOMPARE(shownText(*m_controller->label()).startsWith("Light Name: " + names.value(0) + "\n"), usernameKnown);
    if (!usernameKnown)
        return;
    // The slider's tool tip names the lamp, as it stands.
    QWidget* window = m_controller->window();
    const QSlider* slider = m_controller->brightnessSlider();
    const QString tip = toolTipShownAt(window, slider->mapTo(window, slider->rect().center()));
    // A tool tip draws the label's closing tab as blanks.
    QCOMPARE(tip.trimmed(), label(names.value(0)).trimmed());
}

// The pop-up shows the first lamp at once, and the controls belong to it; a window opened near the
// screen's corner stays on the screen as the details of the lamps chosen make it larger.
void TestSingleLampWindow::firstLampShowsAsChosenAndTheWindowStaysOnScreen() {
    // Three lamps; lamp 1 is on at brightness 42, which the slider and button must show.
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_fixture->bridge.sim.setLightState(1, {{"on", true}, {"bri", 42}});
    m_controller = RZWindowController::initWithWindowNibName(QStringLiteral("RZWindowController"));
    m_controller->showWindow();
    // Before the bridge has answered.
    QWidget* window = m_controller->window();
    const QRect area = window->screen()->availableGeometry();
    // move() places the frame's top-left, so subtracting the frame's size puts the frame hard
    // against the bottom-right corner of the available area. Any growth to the right or down would
    // then run off the screen.
    window->move(area.right() - window->frameGeometry().width(), area.bottom() - window->frameGeometry().height());
    QVERIFY(area.contains(window->frameGeometry()));
    // Retried until the bridge's answer fills the details; entry 0 is then current with no
    // choose() call.
    QTRY_VERIFY(m_controller->label()->text().startsWith(QLatin1String("Light Name: Lamp 1\n\tgetURL: ")));
    QCOMPARE(m_controller->popup()->currentIndex(), 0);
    QCOMPARE(m_controller->buttonOnOff()->text(), QStringLiteral("Turn Off"));
    QCOMPARE(m_controller->brightnessSlider()->value(), 42);
    QCOMPARE(m_controller->brightnessSlider()->toolTip(), label(QStringLiteral("Lamp 1")));
    QVERIFY(area.contains(window->frameGeometry()));

    // Lamp 3's details are shown after this, and the window grows to hold them.
    choose(m_controller->popup(), 2);
    QTRY_VERIFY(m_controller->label()->text().startsWith(QLatin1String("Light Name: Lamp 3\n")));
    // Each pass of the nested layouts posts the next one up; the window stays put once they are done.
    QRect last;
    int steadyTurns = 0;
    // qWaitFor processes events between polls. steadyTurns goes back to 0 on any change, so this
    // passes only after three polls in a row see the same frame.
    QVERIFY(QTest::qWaitFor([&] {
        const QRect now = window->frameGeometry();
        steadyTurns = now == last ? steadyTurns + 1 : 0;
        last = now;
        return steadyTurns >= 3;
    }));
    QVERIFY(area.contains(window->frameGeometry()));
}

void TestSingleLampWindow::choosingShowsTheLamp() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    // Lamp 2, entry 1, is on at brightness 77, which the slider must show.
    m_fixture->bridge.sim.setLightState(2, {{"on", true}, {"bri", 77}});
    RZWindowController* controller = open(*m_fixture);

    choose(controller->popup(), 1);
    // The entry's title at once, the lamp's details once the bridge answers.
    QCOMPARE(controller->label()->text(), label(QStringLiteral("Lamp 2")));
    QTRY_VERIFY(controller->label()->text().startsWith(QLatin1String("Light Name: Lamp 2\n\tgetURL: ")));
    QCOMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn Off"));
    QCOMPARE(controller->brightnessSlider()->value(), 77);
    QCOMPARE(controller->brightnessSlider()->toolTip(), label(QStringLiteral("Lamp 2")));
    BridgeFixture::waitUntilIdle();
    // Choosing makes one read and writes nothing to the lamp.
    QCOMPARE(m_fixture->reads(), 1);
    QVERIFY(stateWrites(m_fixture->bridge.sim).isEmpty());
}

void TestSingleLampWindow::detailsHideTheUsername() {
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    RZWindowController* controller = open(*m_fixture);
    choose(controller->popup(), 0);
    QTRY_VERIFY(controller->label()->text().startsWith(QLatin1String("Light Name:")));

    const QString details = controller->label()->text();
    const QString username = m_fixture->bridge.username;
    // The username is shown as its first four characters and an ellipsis; for a username abcdefgh
    // the details would show "abcd…".
    const QString masked = username.left(4) + QStringLiteral("…");
    QVERIFY(!details.contains(username));
    QVERIFY(details.contains(QStringLiteral("/api/%1/lights/1\n").arg(masked)));
    QVERIFY(details.contains(QStringLiteral("/api/%1/lights/1/state\n").arg(masked)));
    // Everything else is the lamp's description as it stands.
    QString unmasked = details;
    unmasked.replace(masked, username);
    // Putting the username back must give exactly the description of readLight(0), so the masking
    // is the only change.
    QCOMPARE(unmasked, m_fixture->bridge.readLight(0)->description());
}

void TestSingleLampWindow::actionsBeforeAnyChoiceUseLampZero_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::newRow("on/off button") << "button"
                                   << "on";
    QTest::newRow("brightness slider") << "slider"
                                       << "bri";
    // The colour well's write must carry a hue.
    QTest::newRow("colour well") << "well"
                                 << "hue";
}

// No entry is chosen after open(); each control still writes to the first lamp, which is number 1
// on the bridge.
void TestSingleLampWindow::actionsBeforeAnyChoiceUseLampZero() {
    QFETCH(QString, control);
    QFETCH(QString, key);
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    RZWindowController* controller = open(*m_fixture);

    if (control == QLatin1String("button")) {
        controller->buttonOnOff()->click();
    } else if (control == QLatin1String("slider")) {
        controller->brightnessSlider()->setValue(200);
    } else {
        controller->colorWell()->click();
        // The well opens the shared colour panel, and setting the dialog's colour is what drives
        // the write.
        ColorPanel::sharedColorPanel().dialog()->setCurrentColor(QColor(0x33, 0x66, 0x99));
    }
    QTRY_COMPARE(lampsOf(stateWrites(m_fixture->bridge.sim)), QList<int>{1});
    QVERIFY(stateWrites(m_fixture->bridge.sim).first().body.contains(key));
}

void TestSingleLampWindow::onOffButtonSwitchesAndRetitles() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    // Lamp 3, entry 2, starts on.
    m_fixture->bridge.sim.setLightState(3, {{"on", true}});
    RZWindowController* controller = open(*m_fixture);
    choose(controller->popup(), 2);
    QTRY_COMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn Off"));

    controller->buttonOnOff()->click();
    QTRY_COMPARE(stateWrites(m_fixture->bridge.sim).size(), 1);
    // The first press sends on:false and retitles the button "Turn On".
    QCOMPARE(stateWrites(m_fixture->bridge.sim).last(), (LampRequest{3, {{"on", false}}}));
    QCOMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn On"));

    // The next press reads the lamp as the bridge has it now.
    controller->buttonOnOff()->click();
    QTRY_COMPARE(stateWrites(m_fixture->bridge.sim).size(), 2);
    QCOMPARE(stateWrites(m_fixture->bridge.sim).last(), (LampRequest{3, {{"on", true}}}));
    QCOMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn Off"));
}

void TestSingleLampWindow::sliderShowsBrightness_data() {
    QTest::addColumn<QJsonValue>("bri");
    QTest::addColumn<int>("shown");
    // The largest row is 254, though the slider's maximum checked below is 255.
    QTest::newRow("254") << QJsonValue(254) << 254;
    QTest::newRow("0") << QJsonValue(0) << 0;
    // A null bri stands for a lamp without brightness, which the slider shows as 0.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << 0;
}

void TestSingleLampWindow::sliderShowsBrightness() {
    QFETCH(QJsonValue, bri);
    QFETCH(int, shown);
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    m_fixture->bridge.sim.setLightState(1, {{"bri", bri}});
    RZWindowController* controller = open(*m_fixture);
    {
        // A position of its own before the lamp is shown, without writing it to the lamp.
        const QSignalBlocker quiet(controller->brightnessSlider());
        controller->brightnessSlider()->setValue(123);
    }

    choose(controller->popup(), 0);
    QTRY_VERIFY(controller->label()->text().startsWith(QLatin1String("Light Name:")));
    // The lamp's value replaces the slider's own 123; for the absent row that value is 0.
    QCOMPARE(controller->brightnessSlider()->value(), shown);
    QCOMPARE(controller->brightnessSlider()->maximum(), 255);
    // Tracking on means the slider emits on every move during a drag, not only on release.
    QVERIFY(controller->brightnessSlider()->hasTracking());
    // Showing the brightness is no move of the slider: nothing is written.
    BridgeFixture::waitUntilIdle();
    QVERIFY(stateWrites(m_fixture->bridge.sim).isEmpty());
}

// The lamp is off: its first brightness switches it on, which the button then tells.
void TestSingleLampWindow::sliderWritesItsValue() {
    // Two lamps; entry 1 is lamp 2, which is off at the start.
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    RZWindowController* controller = open(*m_fixture);
    choose(controller->popup(), 1);
    QTRY_VERIFY(controller->label()->text().startsWith(QLatin1String("Light Name:")));
    QCOMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn On"));

    // End moves the slider to its maximum, 255. Because the lamp is off, the write also carries
    // on:true.
    QTest::keyClick(controller->brightnessSlider(), Qt::Key_End);
    QTRY_COMPARE(stateWrites(m_fixture->bridge.sim), (QList<LampRequest>{{2, {{"on", true}, {"bri", 255}}}}));
    QCOMPARE(controller->buttonOnOff()->text(), QStringLiteral("Turn Off"));
    // Waiting here makes sure the first write is answered before the next value is set.
    BridgeFixture::waitUntilIdle();
    controller->brightnessSlider()->setValue(128);
    QTRY_COMPARE(stateWrites(m_fixture->bridge.sim).size(), 2);
    // The lamp is now on, so the second write carries bri alone.
    QCOMPARE(stateWrites(m_fixture->bridge.sim).last(), (LampRequest{2, {{"bri", 128}}}));
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestSingleLampWindow::dragSendsFewValuesAndEndsOnTheLast_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("brightness slider") << "slider";
    QTest::newRow("colour well") << "well";
}

// A bridge that takes 100 ms for every answer, and a half-second drag over 31 values: while one
// value is on its way only the newest waits, and the last one reaches the lamp.
void TestSingleLampWindow::dragSendsFewValuesAndEndsOnTheLast() {
    QFETCH(QString, control);
    m_fixture = std::make_unique<StoredBridgeFixture>(1);
    m_fixture->bridge.sim.setLightState(1, {{"on", true}});
    RZWindowController* controller = open(*m_fixture);
    m_fixture->bridge.sim.setReplyDelay(100);
    if (control == QLatin1String("well"))
        controller->colorWell()->click();
    // From 100 to 130 inclusive, 31 values, 15 ms apart: about 465 ms against 100 ms per answer.
    for (int value = 100; value <= 130; ++value) {
        if (control == QLatin1String("slider"))
            controller->brightnessSlider()->setValue(value);
        else
            ColorPanel::sharedColorPanel().dialog()->setCurrentColor(QColor(value, 0, 0));
        QTest::qWait(15);
    }

    // The writes go to lamp 1 only and the last one sent carries 130.
    verifyDragEndedOnTheLast(m_fixture->bridge.sim, {1}, 100, 130);
}

void TestSingleLampWindow::replyActsOnTheLampChosenSincePress() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    RZWindowController* controller = open(*m_fixture);
    choose(controller->popup(), 0);
    BridgeFixture::waitUntilIdle();
    m_fixture->bridge.sim.clearRequests();

    // The press's work is held back by 150 ms, so the choice of lamp 2 below comes before the
    // reply.
    m_fixture->bridge.sim.setReplyDelay(150);
    controller->buttonOnOff()->click();
    choose(controller->popup(), 1);
    // Answers after this one come at once.
    m_fixture->bridge.sim.setReplyDelay(0);
    QTRY_COMPARE(lampsOf(stateWrites(m_fixture->bridge.sim)), QList<int>{2});
    BridgeFixture::waitUntilIdle();
    // Even after the bridge goes idle, lamp 1, chosen when the button was pressed, gets no write.
    QCOMPARE(lampsOf(stateWrites(m_fixture->bridge.sim)), QList<int>{2});
}

void TestSingleLampWindow::chosenLampGoneWritesNothing() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    RZWindowController* controller = open(*m_fixture);
    choose(controller->popup(), 2);
    QTRY_VERIFY(controller->label()->text().startsWith(QLatin1String("Light Name: Lamp 3")));
    BridgeFixture::waitUntilIdle();
    m_fixture->bridge.sim.clearRequests();
    // Lamp 3 is still chosen in the window but no longer exists on the bridge.
    m_fixture->bridge.sim.removeLight(3);

    controller->buttonOnOff()->click();
    controller->brightnessSlider()->setValue(10);
    // The button and the slider each make one read, two in all, and neither writes once it finds
    // the lamp gone.
    QVERIFY(m_fixture->bridge.waitForRequests(2));
    QCOMPARE(m_fixture->reads(), 2);
    QVERIFY(stateWrites(m_fixture->bridge.sim).isEmpty());
}

void TestSingleLampWindow::follower_data() {
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<QByteArray>("pixel");
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<bool>("captures");
    QTest::addColumn<bool>("writes");
    // Four bytes, with the size passed explicitly.
    const QByteArray pixel("\x10\x20\x30\xff", 4);
    QTest::newRow("Alt held") << quint64(Screen::AlternateKeyMask) << pixel << false << true << true;
    QTest::newRow("Alt among other keys")
        << quint64(Screen::AlternateKeyMask | Screen::ShiftKeyMask) << pixel << false << true << true;
    QTest::newRow("no Alt") << quint64(Screen::ShiftKeyMask | Screen::ControlKeyMask) << pixel << false << false
                            << false;
    // Capture is tried but returns nothing, so no write follows.
    QTest::newRow("screen not readable") << quint64(Screen::AlternateKeyMask) << QByteArray() << false << true << false;
    // With the window closed the follower neither captures nor writes, though Alt is held.
    QTest::newRow("window closed") << quint64(Screen::AlternateKeyMask) << pixel << true << false << false;
}

// Pointer location and capture are set before the modifier flags, so the follower finds both in
// place once Alt is seen.
void TestSingleLampWindow::follower() {
    QFETCH(quint64, flags);
    QFETCH(QByteArray, pixel);
    QFETCH(bool, closeFirst);
    QFETCH(bool, captures);
    QFETCH(bool, writes);
    m_fixture = std::make_unique<StoredBridgeFixture>(2);
    RZWindowController* controller = open(*m_fixture);
    if (closeFirst)
        controller->close();

    int captured = 0;
    QPoint capturedAt;
    Screen::setPointerLocationForTests(QPoint(40, 30));
    // Counts captures and keeps the last point asked for; the lambda refers to this function's
    // locals, which is why cleanup() clears it.
    Screen::setCaptureForTests([&](const QPoint& at) {
        ++captured;
        capturedAt = at;
        return pixel;
    });
    Screen::setModifierFlagsForTests(flags);

    // The first write goes to lamp 1, the first lamp, with on:true because the lamp was off.
    if (writes) {
        QTRY_VERIFY(!stateWrites(m_fixture->bridge.sim).isEmpty());
        // Red 0x30, green 0x20, blue 0x10: hue 30 degrees, saturation 2/3, brightness 48/255; the
        // lamp was off.
        QCOMPARE(stateWrites(m_fixture->bridge.sim).first(),
                 (LampRequest{1, {{"on", true}, {"hue", 5460}, {"sat", 170}, {"bri", 48}}}));
    } else {
        // With nothing expected, the test waits on the Clock and then for idle, so a late capture
        // or write would still show. Not even a read is made.
        QVERIFY(waitOnClock(1.0));
        BridgeFixture::waitUntilIdle();
        QVERIFY(stateWrites(m_fixture->bridge.sim).isEmpty());
        QCOMPARE(m_fixture->reads(), 0);
    }
    QCOMPARE(captured > 0, captures);
    // The capture is taken at the pointer's location, (40, 30).
    if (captures)
        QCOMPARE(capturedAt, QPoint(40, 30));
    Screen::setPointerLocationForTests(std::nullopt);
}

// The test runs inside a full application, because it needs windows, the screen and timers.
QTEST_MAIN(TestSingleLampWindow)
#include "tst_singlelamp_window.moc"
