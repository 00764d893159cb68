// Touchlink from the preferences: the progress indicator while it runs, and the popover with the
// bridge's answer under the button, against the simulated bridge stored in the settings.
#include "bridge/RZHue.h"
#include "model/SettingsKeys.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "support/PrefsControls.h"
#include "support/ShownText.h"
#include "support/StoredBridgeFixture.h"
#include "windows/ProgressIndicator.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// What the popover showed each time it opened.
class PopoverOpenings : public QObject {
    Q_OBJECT
public:
    // Watches the popover frame's events from construction on; Qt drops the filter when this
    // object is destroyed.
    explicit PopoverOpenings(RZLumettaPrefsViewController* pvc) : m_pvc(pvc) {
        prefsControl<QFrame>(*pvc, "popoverController")->installEventFilter(this);
    }
    struct Opening {
        QString status;
        QString message;
        // Compared in outcomes with the button's position in global coordinates.
        QRect geometry;
        // Whether the progress bar was still visible at the moment the popover opened.
        bool indicatorVisible = false;
        // No line of the message breaks.
        bool messageUnbroken = false;
    };
    // One entry per Show event of the frame, in order.
    QList<Opening> openings;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const QLabel* message = prefsControl<QLabel>(*m_pvc, "touchlinkMessageLabel");
            // The size the message takes when laid out on a single line with no width limit.
            const QSize unbroken = message->fontMetrics().size(0, message->text());
            // Both labels are read at the moment of showing, so a text set only after opening
            // would be caught as wrong.
            openings.append({prefsControl<QLabel>(*m_pvc, "touchlinkStatusLabel")->text(), shownText(*message),
                             prefsControl<QFrame>(*m_pvc, "popoverController")->geometry(),
                             prefsControl<QProgressBar>(*m_pvc, "touchlinkProgressIndicator")->isVisible(),
                             message->contentsRect().width() >= unbroken.width() &&
                                 message->heightForWidth(message->width()) <= unbroken.height()});
        }
        // Returns false so the show event still reaches the frame.
        return false;
    }

private:
    RZLumettaPrefsViewController* m_pvc;
};

} // namespace

class TestPrefsTouchlink : public QObject {
    Q_OBJECT

private slots:
    // Set once for the case; the waits below are given through Clock::milliseconds so they follow
    // this factor.
    void initTestCase() { Clock::setSpeedFactor(20); }
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void noHostFailsAtOnce();

private:
    void click() { QTest::mouseClick(prefsControl<QPushButton>(*m_pvc, "triggerTouchlinkButton"), Qt::LeftButton); }

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
};

void TestPrefsTouchlink::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>();
    m_pvc = RZLumettaPrefsViewController::init();
    // Shown and exposed so the popover can be placed under a visible button.
    m_pvc->view();
    m_pvc->view()->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pvc->view()->window()));
}

void TestPrefsTouchlink::cleanup() {
    m_pvc.reset();
    // Lets any request still running finish before the fixture goes away.
    BridgeFixture::waitUntilIdle();
    m_fixture.reset();
}

void TestPrefsTouchlink::outcomes_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    // situation chooses the setup: empty leaves the bridge answering, unknown user stores a
    // username it rejects, silent drops its replies, markup replaces the reply with an error whose
    // description holds tags; that row expects the tags and ampersand shown as plain text.
    QTest::newRow("search started") << ""
                                    << "Touchlink found bulbs!"
                                    << R"(Result from Hue: [{"success":{"/config/touchlink":true}}])";
    QTest::newRow("username not accepted") << "unknown user"
                                           << "Touchlink failed to find bulbs"
                                           << "Result from Hue: unauthorized user";
    QTest::newRow("no answer") << "silent"
                               << "Touchlink failed to find bulbs"
                               << "Result from Hue: No response after 10 sec";
    QTest::newRow("an answer that looks like markup") << "markup"
                                                      << "Touchlink failed to find bulbs"
                                                      << "Result from Hue: <b>Link</b> & <i>retry</i>";
}

// The indicator runs from the click to the answer, the button stays usable, and the popover opens
// once, under the button, with both texts already set.
void TestPrefsTouchlink::outcomes() {
    QFETCH(QString, situation);
    QFETCH(QString, status);
    QFETCH(QString, message);
    if (situation == "unknown user")
        m_fixture->storeUnknownUsername();
    if (situation == "silent")
        m_fixture->bridge.sim.setFault(SimFault::Drop);
    if (situation == "markup")
        m_fixture->bridge.sim.setReplyOverride(
            "PUT", "/api/" + m_fixture->bridge.username + "/config", 200,
            R"([{"error":{"type":901,"address":"/config/touchlink","description":"<b>Link</b> & <i>retry</i>"}}])");
    // Created before the click so that the first show is caught.
    PopoverOpenings popover(m_pvc.get());

    click();

    // Just after the click a request is running: touchlinkHue is set, the indicator shows and
    // animates, and the button remains enabled.
    QVERIFY(m_pvc->touchlinkHue());
    QVERIFY(prefsControl<QProgressBar>(*m_pvc, "touchlinkProgressIndicator")->isVisible());
    QVERIFY(isAnimating(prefsControl<QProgressBar>(*m_pvc, "touchlinkProgressIndicator")));
    QVERIFY(prefsControl<QPushButton>(*m_pvc, "triggerTouchlinkButton")->isEnabled());
    // The timeout is Clock::milliseconds(10) plus five seconds of slack, which covers the silent
    // row.
    QTRY_COMPARE_WITH_TIMEOUT(popover.openings.size(), 1, Clock::milliseconds(10) + 5000);
    const QList<SimRequest> requests = m_fixture->bridge.sim.requests();
    // Exactly one request: a PUT to the config path with touchlink set to true.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("PUT"));
    QVERIFY(requests.first().path.endsWith("/config"));
    QCOMPARE(requests.first().body, QJsonValue(QJsonObject{{"touchlink", true}}));
    QCOMPARE(popover.openings.first().status, status);
    QCOMPARE(popover.openings.first().message, message);
    // The indicator was already hidden at the moment the popover opened.
    QVERIFY(!popover.openings.first().indicatorVisible);
    QVERIFY(popover.openings.first().messageUnbroken);
    QVERIFY(!isAnimating(prefsControl<QProgressBar>(*m_pvc, "touchlinkProgressIndicator")));
    QVERIFY(!m_pvc->touchlinkHue());
    const QPushButton* button = prefsControl<QPushButton>(*m_pvc, "triggerTouchlinkButton");
    // The bottom centre of the button in global coordinates. The popover's top must equal it, and
    // its centre may differ by at most one pixel, allowing for odd widths.
    const QPoint buttonBottom = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    QCOMPARE(popover.openings.first().geometry.top(), buttonBottom.y());
    QVERIFY(qAbs(popover.openings.first().geometry.center().x() - buttonBottom.x()) <= 1);
    QVERIFY(prefsControl<QFrame>(*m_pvc, "popoverController")->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestPrefsTouchlink::noHostFailsAtOnce() {
    UserDefaults::standardUserDefaults().removeObjectForKey(LumettaHostPrefKey);
    PopoverOpenings popover(m_pvc.get());
    click();
    // With no host the popover must open within ten below Clock::milliseconds(10), so the failure
    // cannot come from waiting out a timeout.
    QTRY_COMPARE_WITH_TIMEOUT(popover.openings.size(), 1, Clock::milliseconds(10) - 10);
    QCOMPARE(popover.openings.first().status, QStringLiteral("Touchlink failed to find bulbs"));
    QVERIFY(popover.openings.first().message.startsWith(QStringLiteral("Result from Hue: ")));
    // The message holds error text beyond the prefix.
    QVERIFY(popover.openings.first().message.size() > QStringLiteral("Result from Hue: ").size());
    QVERIFY(!prefsControl<QProgressBar>(*m_pvc, "touchlinkProgressIndicator")->isVisible());
    QVERIFY(!m_pvc->touchlinkHue());
}

QTEST_MAIN(TestPrefsTouchlink)
#include "tst_prefs_touchlink.moc"
