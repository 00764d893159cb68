// The preferences' discovery sheet against simulated bridges on loopback: finding, press-link
// registration, the end of the search time, Save, Cancel and the log window.
#include "bridge/RZHue.h"
#include "bridge/RZJSONConnection.h"
#include "model/SettingsKeys.h"
#include "model/StoredBridge.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "sim/SimBridge.h"
#include "support/IsolatedSettings.h"
#include "support/LoopbackAddresses.h"
#include "support/LoopbackDiscovery.h"
#include "support/PrefsControls.h"
#include "support/ShownText.h"
#include "support/ToldNotices.h"
#include "support/WaitOnClock.h"
#include "windows/ProgressIndicator.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Name the simulated bridge reports unless a row replaces it; the accepted status line quotes it,
// and one registration row swaps in a name that looks like markup to check that the status shows
// it as written.
const QString bridgeName = QStringLiteral("Hue Bridge in the Hall");
// init stores this as the username before each test, so the sheet's first reads use it; tests
// compare against it to see whether a bridge's own username reached the stored settings.
const QString proposedUsername = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Log text after a refused attempt once withoutTimes has replaced the stamp; registration expects
// it exactly once per refusal.
const QString failureText =
    QStringLiteral("T: Authentication failed, will try to create username\n UnPlug/RePlug your Hue Bridge\n");

// Counts registration attempts: each POST to /api/ adds 1, since the bool converts to 0 or 1. For
// requests GET, POST /api/, POST /api/ the count is 2.
int registrations(const SimBridge& bridge) {
    int count = 0;
    for (const auto& request : bridge.requests())
        count += request.method == QLatin1String("POST") && request.path == QLatin1String("/api/");
    return count;
}

// Times differ from run to run; the rest of every line is fixed.
QString withoutTimes(QString log) {
    // Static so the pattern is built once; it matches a four-digit year, month and day, a time,
    // the +0000 offset and the colon and space after it, and every match becomes "T: ".
    static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\+0000: "));
    return log.replace(time, QStringLiteral("T: "));
}

// Log line written before each authentication attempt, in the form withoutTimes leaves it.
QString attemptLine(const QString& host) {
    return QStringLiteral("T: Attempting to authenticate to %1\n").arg(host);
}

// Reads the username from the settings shared with the controller, so it shows what is stored at
// the moment of the call.
QString storedUsername() {
    return UserDefaults::standardUserDefaults().stringForKey(LumettaAPIUsernamePrefKey);
}

} // namespace

// Each slot gets fresh isolated settings, a fresh listening bridge and a new controller from init,
// and cleanup tears them down; the loopback discovery lives for the whole case.
class TestPrefsDiscovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hostLabelShowsStoredHost_data();
    void hostLabelShowsStoredHost();
    void firstRunStartsDiscoveryTwoSecondsLater();
    void registration_data();
    void registration();
    void saveStoresHostAndShowsIt();
    void saveStoresTheUsernameTheBridgeHandsOut_data();
    void saveStoresTheUsernameTheBridgeHandsOut();
    void neverAcceptedEndsInFailure();
    void noBridge_data();
    void noBridge();
    void cancelStopsAttempts_data();
    void cancelStopsAttempts();
    void unsavedPairingLeavesTheStoredBridgeWorking_data();
    void unsavedPairingLeavesTheStoredBridgeWorking();
    void anotherReportKeepsOneRetryTimer();
    void cancelledRunDoesNotEndItsSuccessor();
    void lateReportAfterCancelStartsNoRetries();

private:
    void openSheetOnAnnouncedBridge();
    // Shown text of the status label; the QTRY checks poll it to wait until the sheet reaches a
    // given stage.
    QString status() const { return shownText(*prefsControl<QLabel>(*m_pvc, "discoveryStatusLabel")); }

    // Made once in initTestCase and shared by every test; cleanup announces an empty host, so a
    // test that announces nothing finds nothing left over from the one before.
    std::unique_ptr<LoopbackDiscovery> m_discovery;
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SimBridge> m_bridge;
    std::shared_ptr<RZLumettaPrefsViewController> m_pvc;
};

// Set once before any test; search and reply times below are written through Clock::milliseconds
// or waitOnClock, so they follow this factor instead of being raw milliseconds.
void TestPrefsDiscovery::initTestCase() {
    Clock::setSpeedFactor(10);
    m_discovery = std::make_unique<LoopbackDiscovery>();
}

// The order matters: the settings are isolated first, so the username written next lands in the
// temporary store, and the controller is made last, after the bridge listens.
void TestPrefsDiscovery::init() {
    m_settings = std::make_unique<IsolatedSettings>();
    UserDefaults::standardUserDefaults().setObject(proposedUsername, LumettaAPIUsernamePrefKey);
    m_bridge = std::make_unique<SimBridge>();
    QVERIFY(m_bridge->listen());
    m_bridge->setBridgeName(bridgeName);
    // A new controller per test, so no sheet, timer or found host carries over between tests.
    m_pvc = RZLumettaPrefsViewController::init();
}

// cancelDiscovery is called only once the view has been loaded; the controller is released before
// the bridge it may still be talking to, and the settings go last.
void TestPrefsDiscovery::cleanup() {
    if (m_pvc->isViewLoaded())
        m_pvc->cancelDiscovery();
    m_pvc.reset();
    m_bridge.reset();
    m_discovery->announce(QString());
    m_settings.reset();
}

// The host must be announced before startDiscovery so the search finds this bridge; the window is
// shown first so the sheet has a parent to appear on. A failed QVERIFY here leaves only this
// helper, not the calling test.
void TestPrefsDiscovery::openSheetOnAnnouncedBridge() {
    m_discovery->announce(m_bridge->hostWithPort());
    m_pvc->view()->window()->show();
    m_pvc->startDiscovery();
    QVERIFY(prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
}

// QVariant() leaves the key unset, which the label shows as "None"; an empty string is shown as
// empty, not as "None", and markup is shown as plain text.
void TestPrefsDiscovery::hostLabelShowsStoredHost_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no host") << QVariant() << "None";
    QTest::newRow("empty host") << QVariant(QString("")) << "";
    QTest::newRow("a host") << QVariant(QString("192.168.1.20")) << "192.168.1.20";
    QTest::newRow("a host that looks like markup") << QVariant(QString("<b>192.168.1.20</b>")) << "<b>192.168.1.20</b>";
}

// The setting is written before view() loads the view, so the label is filled from it at load.
void TestPrefsDiscovery::hostLabelShowsStoredHost() {
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    UserDefaults::standardUserDefaults().setObject(stored, LumettaHostPrefKey);
    QCOMPARE(m_pvc->view() != nullptr, true);
    QCOMPARE(shownText(*prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")), shown);
}

// Loading the view on a first run clears the flag at once but opens the sheet only two clock
// seconds later; the 5 ms slack allows for timer rounding in the elapsed check.
void TestPrefsDiscovery::firstRunStartsDiscoveryTwoSecondsLater() {
    m_pvc->setFirstRun(true);
    QElapsedTimer sinceLoad;
    sinceLoad.start();
    m_pvc->view()->window()->show();
    QVERIFY(!m_pvc->firstRun());
    QVERIFY(!prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
    QTRY_VERIFY(prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
    QVERIFY(sinceLoad.elapsed() >= Clock::milliseconds(2.0) - 5);
    QCOMPARE(status(), QStringLiteral("Searching for Hue..."));
    QVERIFY(isAnimating(prefsControl<QProgressBar>(*m_pvc, "discoveryProgressIndicator")));
}

// refusals is how many registrations the bridge refuses before the link button is pressed; with 0
// the proposed username already works and no registration is sent.
void TestPrefsDiscovery::registration_data() {
    QTest::addColumn<int>("refusals");
    QTest::addColumn<bool>("keepsProposed");
    QTest::addColumn<bool>("slowRefusals");
    QTest::addColumn<QString>("name");
    QTest::newRow("accepted at the first attempt") << 0 << false << false << bridgeName;
    QTest::newRow("one refusal") << 1 << false << false << bridgeName;
    QTest::newRow("three refusals") << 3 << false << false << bridgeName;
    QTest::newRow("three refusals, bridge from before 2016") << 3 << true << false << bridgeName;
    QTest::newRow("earlier attempts answered after the accepted one") << 1 << false << true << bridgeName;
    QTest::newRow("a bridge name that looks like markup") << 0 << false << false << "<u>Hall</u> & <i>Stairs</i>";
}

// Each refused attempt sends one registration. The link button is pressed as the read before the
// last of them arrives, so that registration is accepted and the following read shows it. With slow
// refusals, a read that shows the bridge's own username accepted overtakes an attempt started
// before it.
void TestPrefsDiscovery::registration() {
    QFETCH(int, refusals);
    QFETCH(bool, keepsProposed);
    QFETCH(bool, slowRefusals);
    QFETCH(QString, name);
    m_bridge->setBridgeName(name);
    m_bridge->setKeepsProposedUsername(keepsProposed);
    // The proposed username is already known, so the first read succeeds without a registration.
    if (refusals == 0)
        m_bridge->addUser(proposedUsername);
    else
        connect(m_bridge.get(), &SimBridge::requestReceived, this, [this, refusals](const SimRequest& request) {
            // With refusals 3, the first GET seen after the second POST presses the button, so the
            // third POST is accepted and registrations ends at 3.
            if (request.method == QLatin1String("GET") && registrations(*m_bridge) == refusals - 1)
                m_bridge->pressLinkButton();
        });
    if (slowRefusals) {
        // The first attempt's refusal takes 1.5 s, so the second attempt still reads under the old
        // username; that read takes 10 s and comes back long after the third has been accepted.
        auto refusedReads = std::make_shared<int>(0);
        // The count sits in a shared_ptr so the lambda's copy keeps it between signals. Any other
        // request sets the delay back to 0, so only reads under the proposed username are slowed:
        // the first not at all, the second by 1.5 s and every later one by 10 s.
        connect(m_bridge.get(), &SimBridge::requestReceived, this, [this, refusedReads](const SimRequest& request) {
            if (request.path != QStringLiteral("/api/") + proposedUsername) {
                m_bridge->setReplyDelay(0);
                return;
            }
            ++*refusedReads;
            m_bridge->setReplyDelay(*refusedReads == 1 ? 0 : Clock::milliseconds(*refusedReads == 2 ? 1.5 : 10.0));
        });
    }
    // What is stored the moment the sheet first shows the bridge accepted.
    QString storedWhenAccepted;
    QTimer watch;
    // The value is taken only once, on the first pass that sees a "Found Hue at " status; later
    // passes keep it.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (storedWhenAccepted.isNull() && status().startsWith(QLatin1String("Found Hue at ")))
            storedWhenAccepted = storedUsername();
    });
    // A zero interval runs the check on every pass of the event loop, so the settings are sampled
    // as soon as the status changes, before later events could change them.
    watch.start(0);

    openSheetOnAnnouncedBridge();
    const QString host = m_bridge->hostWithPort();
    const QString accepted = QStringLiteral("Found Hue at %1, named '%2'!").arg(host, name);
    // A raw 10000 ms timeout rather than a clock value, to leave room for up to three refusals.
    QTRY_COMPARE_WITH_TIMEOUT(status(), accepted, 10000);
    // Attempts still under way come back; none of them may change what the sheet shows or stores.
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    // Two more clock seconds for late replies to arrive before the status is checked again.
    QVERIFY(waitOnClock(2));
    QCOMPARE(status(), accepted);

    // No registration is sent after the accepted one, so the count equals the refusals exactly.
    QCOMPARE(registrations(*m_bridge), refusals);
    const QString log = withoutTimes(*m_pvc->discoveryLog());
    QCOMPARE(log.count(failureText), refusals);
    QVERIFY2(log.endsWith(QStringLiteral("T: Successfully authenticated\n")), qPrintable(log));
    // The exact sequence of attempt lines is checked only without slow refusals, because a late
    // reply adds log lines out of order.
    if (!slowRefusals) {
        QString expectedAttempts;
        for (int i = 0; i < refusals; ++i)
            expectedAttempts += attemptLine(host) + failureText;
        expectedAttempts += attemptLine(host) + QStringLiteral("T: Successfully authenticated\n");
        QVERIFY2(log.endsWith(expectedAttempts), qPrintable(log));
        // The address from the web service is logged before the first attempt line.
        QVERIFY(log.indexOf(QStringLiteral("Received Hue IP from web service: ") + host) <
                log.indexOf(expectedAttempts));
    }

    QVERIFY(prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->isEnabled());
    QVERIFY(!prefsControl<QLabel>(*m_pvc, "successCheckmarkImage")->isHidden());
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "viewDiscoveryLogButton")->isHidden());
    QVERIFY(!isAnimating(prefsControl<QProgressBar>(*m_pvc, "discoveryProgressIndicator")));
    // Success stops the retry timer.
    QVERIFY(!m_pvc->timer()->isValid());
    QCOMPARE(m_pvc->foundHueHost(), host);
    // Finding a bridge stores nothing; the host stays unset until Save.
    QVERIFY(UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey).isNull());

    // The bridge's own choice is kept beside its host; nothing changes in the settings until Save.
    const QString paired = m_pvc->foundHueUsername();
    // A registration yields a username other than the proposed one, and with no refusals the
    // proposed one is kept; either way the bridge must know it.
    QCOMPARE(paired != proposedUsername, refusals > 0);
    QVERIFY(m_bridge->users().contains(paired));
    // At the moment the sheet showed acceptance the stored username was still the proposed one.
    QCOMPARE(storedWhenAccepted, proposedUsername);
    QCOMPARE(storedUsername(), proposedUsername);

    prefsControl<QPushButton>(*m_pvc, "viewDiscoveryLogButton")->click();
    QVERIFY(prefsControl<QDialog>(*m_pvc, "discoveryLogWindow")->isVisible());
    // The log window shows the whole log, stamps included.
    QCOMPARE(prefsControl<QPlainTextEdit>(*m_pvc, "discoveryLogTextView")->toPlainText(), *m_pvc->discoveryLog());

    // Save stores the host and the username it accepted together.
    m_pvc->saveDiscovery();
    // The checks after Save read the settings as reloaded.
    m_settings->reload();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaHostPrefKey), host);
    QCOMPARE(storedUsername(), paired);
}

void TestPrefsDiscovery::saveStoresHostAndShowsIt() {
    m_bridge->addUser(proposedUsername);
    openSheetOnAnnouncedBridge();
    QTRY_VERIFY_WITH_TIMEOUT(prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->isEnabled(), 10000);
    // Before Save the host label still shows that no host is stored.
    QCOMPARE(prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")->text(), QStringLiteral("None"));

    prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->click();

    QVERIFY(!prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
    QCOMPARE(prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")->text(), m_bridge->hostWithPort());
    // dhd() must be false once Save has closed the sheet.
    QVERIFY(!m_pvc->dhd());
    m_settings->reload();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaHostPrefKey), m_bridge->hostWithPort());
    // No registration took place, so the username stored by init is kept.
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(LumettaAPIUsernamePrefKey), proposedUsername);
}

void TestPrefsDiscovery::saveStoresTheUsernameTheBridgeHandsOut_data() {
    QTest::addColumn<QString>("handedOut"); // as the registration reply names it
    QTest::addColumn<QString>("pairedAs");  // as the sheet reads the bridge with it
    QTest::addColumn<bool>("kept");
    const QString rest = QStringLiteral("cd0123456789abcdef0123456789abcdef01");
    // U+D800 alone cannot be written in UTF-8, so the bridge knows this username with U+FFFD in
    // its place, and that is what the sheet pairs and Save stores.
    QTest::newRow("a lone half of a surrogate pair")
        << QStringLiteral("ab") + QChar(0xd800) + rest << QStringLiteral("ab\ufffd") + rest << true;
    // U+0001 survives the request but not the XML settings file, so Save must fail and leave the
    // stored pair unchanged.
    const QString control = QStringLiteral("ab") + QChar(0x1) + rest;
    QTest::newRow("a character the settings file cannot carry") << control << control << false;
}

// The bridge knows a username as a request's path names it, in UTF-8, which holds no half alone. A
// username the settings cannot keep leaves the stored pair as it was, and the user is told.
void TestPrefsDiscovery::saveStoresTheUsernameTheBridgeHandsOut() {
    QFETCH(QString, handedOut);
    QFETCH(QString, pairedAs);
    QFETCH(bool, kept);
    m_bridge->setHandedOutUsername(handedOut);
    m_bridge->addUser(pairedAs);
    // The link button is pressed on a read before any registration, so the first registration is
    // accepted.
    connect(m_bridge.get(), &SimBridge::requestReceived, this, [this](const SimRequest& request) {
        if (request.method == QLatin1String("GET") && registrations(*m_bridge) == 0)
            m_bridge->pressLinkButton();
    });
    openSheetOnAnnouncedBridge();
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QLatin1String("Found Hue at ")), 10000);
    QCOMPARE(m_pvc->foundHueUsername(), pairedAs);
    // Made before the click, so it collects the notices Save shows.
    const ToldNotices told;

    prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->click();

    const QString shown = prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")->text();
    m_settings->reload();
    const QVariant host = UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey);
    if (kept) {
        QCOMPARE(host.toString(), m_bridge->hostWithPort());
        QCOMPARE(shown, m_bridge->hostWithPort());
        QCOMPARE(storedUsername(), pairedAs);
        QCOMPARE(told.texts(), QStringList());
    } else {
        QVERIFY(!host.isValid());
        QCOMPARE(shown, QStringLiteral("None"));
        QCOMPARE(storedUsername(), proposedUsername);
        // QTRY, because the notice may be shown after the click returns; it names the settings
        // file and the character that failed.
        QTRY_COMPARE(told.texts(), QStringList{"Not Saved: The settings could not be written to disk: " +
                                               UserDefaults::standardUserDefaults().filePath() +
                                               " (a text holds U+0001, which the XML form cannot carry)"});
    }
}

// Reads take 1.5 s, so attempts are still under way when the search time ends.
void TestPrefsDiscovery::neverAcceptedEndsInFailure() {
    // Each request sets the delay for the replies after it: reads take 1.5 clock seconds and
    // everything else answers at once.
    connect(m_bridge.get(), &SimBridge::requestReceived, this, [this](const SimRequest& request) {
        m_bridge->setReplyDelay(request.method == QLatin1String("GET") ? Clock::milliseconds(1.5) : 0);
    });
    openSheetOnAnnouncedBridge();
    // This status shows once the bridge is found and registrations are being refused.
    QTRY_COMPARE(status(), QStringLiteral("Press Button On Hue and Release it!"));
    // The timeout is twice the 30-second search time in clock units.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Failed to find Hue"), 2 * Clock::milliseconds(30.0));
    // Counts taken when the search ends; the checks below show that nothing is added afterwards.
    const int registrationsAtEnd = registrations(*m_bridge);
    const auto refusalsAtEnd = m_pvc->discoveryLog()->count(QStringLiteral("Authentication failed"));

    QVERIFY(!m_pvc->timer()->isValid());
    QVERIFY(!m_pvc->dhd());
    QVERIFY(!isAnimating(prefsControl<QProgressBar>(*m_pvc, "discoveryProgressIndicator")));
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "viewDiscoveryLogButton")->isHidden());
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->isEnabled());
    QVERIFY(prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
    // About one attempt a second from the first read until the search time is up.
    QVERIFY2(registrationsAtEnd >= 20 && registrationsAtEnd <= 30, qPrintable(QString::number(registrationsAtEnd)));

    // The attempts still under way come back refused and change nothing.
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    const auto requestsAtEnd = m_bridge->requests().size();
    QVERIFY(waitOnClock(3));
    // No request reaches the bridge after the late replies, so no retry outlived the search.
    QCOMPARE(m_bridge->requests().size(), requestsAtEnd);
    QCOMPARE(m_pvc->discoveryLog()->count(QStringLiteral("Authentication failed")), refusalsAtEnd);
    QCOMPARE(status(), QStringLiteral("Failed to find Hue"));
    QVERIFY(UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey).isNull());
}

// The second row announces a loopback port where nothing listens, so the connection is refused
// instead of timing out.
void TestPrefsDiscovery::noBridge_data() {
    QTest::addColumn<QString>("announced");
    QTest::newRow("nothing announced, nobody answers the search") << QString();
    QTest::newRow("announced host does not listen") << QStringLiteral("127.0.0.1:%1").arg(refusedLoopbackPort());
}

void TestPrefsDiscovery::noBridge() {
    QFETCH(QString, announced);
    m_discovery->announce(announced);
    m_pvc->view()->window()->show();
    m_pvc->startDiscovery();

    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Failed to find Hue"), 2 * Clock::milliseconds(30.0));
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "viewDiscoveryLogButton")->isHidden());
    QVERIFY(!prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->isEnabled());
    // Clicking a disabled button does nothing, so nothing may be stored or shown.
    prefsControl<QPushButton>(*m_pvc, "discoverySaveButton")->click();
    QVERIFY(UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey).isNull());
    QCOMPARE(prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")->text(), QStringLiteral("None"));
}

void TestPrefsDiscovery::cancelStopsAttempts_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Cancel button") << true;
    // reject() is the path the dialog takes when it is closed by Escape or the window manager.
    QTest::newRow("sheet closed by the window manager or Escape") << false;
}

void TestPrefsDiscovery::cancelStopsAttempts() {
    QFETCH(bool, byButton);
    openSheetOnAnnouncedBridge();
    QTRY_COMPARE(status(), QStringLiteral("Press Button On Hue and Release it!"));

    if (byButton)
        prefsControl<QPushButton>(*m_pvc, "discoveryCancelButton")->click();
    else
        prefsControl<QDialog>(*m_pvc, "discoverySheet")->reject();

    QVERIFY(!prefsControl<QDialog>(*m_pvc, "discoverySheet")->isVisible());
    QVERIFY(!m_pvc->timer()->isValid());
    QVERIFY(!m_pvc->dhd());
    // What was sent before the cancel may still be on its way.
    QTRY_VERIFY(RZJSONConnection::activeConnections().isEmpty());
    const int registrationsAtCancel = registrations(*m_bridge);
    // Three clock seconds without a new registration show that no retry is left.
    QVERIFY(waitOnClock(3));
    QCOMPARE(registrations(*m_bridge), registrationsAtCancel);
    QCOMPARE(prefsControl<QLabel>(*m_pvc, "hueBridgeHostLabel")->text(), QStringLiteral("None"));
    QVERIFY(UserDefaults::standardUserDefaults().objectForKey(LumettaHostPrefKey).isNull());
}

void TestPrefsDiscovery::unsavedPairingLeavesTheStoredBridgeWorking_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Cancel after the new bridge accepted") << true;
    QTest::newRow("search time over before the new bridge showed it accepted") << false;
}

// A bridge that already works is stored; discovery finds another, which makes a username up for
// us. Without Save, the stored pair is left as it was and still reads.
void TestPrefsDiscovery::unsavedPairingLeavesTheStoredBridgeWorking() {
    QFETCH(bool, accepted);
    // A second bridge that knows the proposed username and has one light; its host is stored,
    // while init stored the username, so the pair reads before the test starts.
    SimBridge working;
    QVERIFY(working.listen());
    working.addUser(proposedUsername);
    working.addLight(QStringLiteral("Desk"));
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(working.hostWithPort(), LumettaHostPrefKey);
    connect(m_bridge.get(), &SimBridge::requestReceived, this, [this, accepted](const SimRequest& request) {
        if (request.method == QLatin1String("GET") && registrations(*m_bridge) == 0)
            m_bridge->pressLinkButton();
        // Reads under the bridge's own username answer only after the search time.
        const bool ownUsername =
            request.method == QLatin1String("GET") && request.path != QStringLiteral("/api/") + proposedUsername;
        // 60 clock seconds is longer than the search time, so in the row that is not accepted the
        // new bridge has paired but the sheet never sees that it did.
        m_bridge->setReplyDelay(!accepted && ownUsername ? Clock::milliseconds(60.0) : 0);
    });

    openSheetOnAnnouncedBridge();
    if (accepted)
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QLatin1String("Found Hue at ")), 10000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Failed to find Hue"), 2 * Clock::milliseconds(30.0));
    // Exactly one registration, accepted, so the new bridge has made one username of its own.
    QCOMPARE(registrations(*m_bridge), 1);
    QCOMPARE(m_bridge->users().size(), 1);
    // The sheet is closed without Save.
    m_pvc->cancelDiscovery();

    m_settings->reload();
    QCOMPARE(defaults.stringForKey(LumettaHostPrefKey), working.hostWithPort());
    QCOMPARE(storedUsername(), proposedUsername);
    bool read = false;
    // read turns true only if the stored pair reaches the first bridge, authenticated, and finds
    // its single light.
    storedBridge()->readWithCompletion([&read](const std::shared_ptr<RZHue>& hue, auto) {
        read = hue && hue->authenticated() && hue->lights().size() == 1;
    });
    QTRY_VERIFY(read);
}

void TestPrefsDiscovery::anotherReportKeepsOneRetryTimer() {
    openSheetOnAnnouncedBridge();
    // Waits until the first report has started a retry timer.
    QTRY_VERIFY(m_pvc->timer() && m_pvc->timer()->isValid());
    const auto first = m_pvc->timer();

    // A second report of the same host while retries run.
    m_pvc->foundHueAt(m_bridge->hostWithPort(), m_pvc->discoveryLog());

    QTRY_VERIFY(m_pvc->timer() != first);
    // The report replaces the timer and invalidates the old one, so one retry timer stays valid.
    QVERIFY(!first->isValid());
    QVERIFY(m_pvc->timer()->isValid());
}

// Cancelling and searching again within the search time: the first run's end must leave the
// second run searching.
void TestPrefsDiscovery::cancelledRunDoesNotEndItsSuccessor() {
    m_pvc->view()->window()->show();
    m_pvc->startDiscovery();
    m_pvc->cancelDiscovery();
    // The second run starts 15 clock seconds after the first, so the first run's 30-second end
    // falls at 30 and the second's at 45.
    QVERIFY(waitOnClock(15));
    m_pvc->startDiscovery();

    // At 35 clock seconds the first run's end has passed, and the second run must still be
    // searching.
    QVERIFY(waitOnClock(20));
    QCOMPARE(status(), QStringLiteral("Searching for Hue..."));
    QVERIFY(m_pvc->dhd());
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Failed to find Hue"), 2 * Clock::milliseconds(30.0));
}

// Discovery's requests may still report a bridge after the sheet was closed.
void TestPrefsDiscovery::lateReportAfterCancelStartsNoRetries() {
    m_pvc->view()->window()->show();
    m_pvc->startDiscovery();
    m_pvc->cancelDiscovery();

    // A report arriving after the cancel, as a discovery request may deliver one.
    m_pvc->foundHueAt(m_bridge->hostWithPort(), m_pvc->discoveryLog());

    // The report still sends one request to the bridge, but no retries follow it: after three more
    // clock seconds the count is still 1 and no timer is valid.
    QTRY_COMPARE(m_bridge->requests().size(), 1);
    QVERIFY(waitOnClock(3));
    QCOMPARE(m_bridge->requests().size(), 1);
    QVERIFY(!m_pvc->timer() || !m_pvc->timer()->isValid());
}

QTEST_MAIN(TestPrefsDiscovery)
#include "tst_prefs_discovery.moc"
