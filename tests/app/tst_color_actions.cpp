// The menu's colour entry: typed texts, their "Apply" buttons, the colour well and buttonPressed,
// sent from real controls to the delegate and checked at the simulated bridge.
#include "app/ColorWellTags.h"
#include "platform/ColorPanel.h"
#include "platform/ColorWell.h"
#include "platform/ControlTag.h"
#include "platform/QColorConversion.h"
#include "support/DelegateActionFixture.h"
#include "support/DragChecks.h"
#include "support/LampRequests.h"

#include <QColorDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// The expected hue, sat and bri fields of a colour write, as the rows compare them through
// colorWriteTo.
QJsonObject colorBody(int hue, int saturation, int brightness) {
    return {{"hue", hue}, {"sat", saturation}, {"bri", brightness}};
}

// The tool tip carries the target as the rows use it: "All", a lamp index or a group name.
QPushButton* applyButton(const QString& toolTip, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Apply"), parent);
    button->setToolTip(toolTip);
    return button;
}

// Runs deleteLater deletions now, so that objects scheduled for deletion go while the fixture they
// may use still exists.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestColorActions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingKeepsOneTextPerKind_data();
    void typingKeepsOneTextPerKind();
    void typedColorReachesItsTarget_data();
    void typedColorReachesItsTarget();
    void readsPerAction_data();
    void readsPerAction();
    void colorWellFollowsThePanelToTheLastTarget();
    void panelDragSendsFewColorsAndEndsOnTheLast_data();
    void panelDragSendsFewColorsAndEndsOnTheLast();
    void buttonPressedAppliesItsToolTipToItsLamp();

private:
    void type(const QString& fieldToolTip, const QString& text);

    // m_menuView parents every control a test creates, so resetting it deletes them all between
    // tests.
    std::unique_ptr<DelegateActionFixture> m_fixture;
    std::unique_ptr<QWidget> m_menuView;
};

void TestColorActions::init() {
    m_fixture = std::make_unique<DelegateActionFixture>();
    m_menuView = std::make_unique<QWidget>();
}

// The order matters: controls go first, pending deferred deletions run while the fixture still
// exists, and the fixture goes last.
void TestColorActions::cleanup() {
    m_menuView.reset();
    runDeferredDeletes();
    m_fixture.reset();
}

// The menu's fields: the red, green and blue ones carry "1", "2", "3"; the hexadecimal ones nothing.
void TestColorActions::type(const QString& fieldToolTip, const QString& text) {
    // Each call adds a new field rather than reusing one; the delegate sees only the field it is
    // handed.
    auto* field = new QLineEdit(m_menuView.get());
    field->setToolTip(fieldToolTip);
    field->setText(text);
    m_fixture->delegate.controlTextDidChange(field);
}

void TestColorActions::typingKeepsOneTextPerKind_data() {
    QTest::addColumn<QString>("fieldToolTip");
    QTest::addColumn<QStringList>("expected"); // hex, R, G, B
    QTest::newRow("hexadecimal field") << "" << QStringList{"typed", "r", "g", "b"};
    QTest::newRow("red") << "1" << QStringList{"hex", "typed", "g", "b"};
    QTest::newRow("green") << "2" << QStringList{"hex", "r", "typed", "b"};
    QTest::newRow("blue") << "3" << QStringList{"hex", "r", "g", "typed"};
    // Any tool tip other than "1", "2" or "3" counts as hexadecimal, "4" included.
    QTest::newRow("any other tool tip is hexadecimal") << "4" << QStringList{"typed", "r", "g", "b"};
}

void TestColorActions::typingKeepsOneTextPerKind() {
    QFETCH(QString, fieldToolTip);
    QFETCH(QStringList, expected);
    auto& delegate = m_fixture->delegate;
    // All four texts are filled first, so the comparison shows that the last typing replaced
    // exactly one of them.
    type("", "hex");
    type("1", "r");
    type("2", "g");
    type("3", "b");

    type(fieldToolTip, "typed");

    QCOMPARE((QStringList{delegate.colorString(), delegate.colorStringR(), delegate.colorStringG(),
                          delegate.colorStringB()}),
             expected);
}

void TestColorActions::typedColorReachesItsTarget_data() {
    // None or one text: hexadecimal Apply; a hexadecimal and three RGB texts: RGB Apply.
    QTest::addColumn<QStringList>("hexThenRGB");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QJsonObject>("color");
    // The colour temperature a white lamp gets; rows that write no white lamp leave it 0.
    QTest::addColumn<int>("mireds");
    QTest::addColumn<QList<int>>("lamps");
    const QList<int> all{1, 2, 3};
    // #336699 is RGB 51, 102, 153, which is HSV 210°, 170, 153. The rows' hues are whole degrees
    // times 182, so 210 × 182 = 38220. Lamp targets are indexes that write lamp index + 1.
    QTest::newRow("hex with # to All") << QStringList{"#336699"} << "All" << colorBody(38220, 170, 153) << 153 << all;
    QTest::newRow("hex with 0x to a lamp")
        << QStringList{"0x336699"} << "1" << colorBody(38220, 170, 153) << 153 << QList<int>{2};
    QTest::newRow("nothing typed is black") << QStringList{} << "2" << colorBody(0, 0, 0) << 0 << QList<int>{3};
    // The expected colour is blue 18 (0x12), which gives hue 240 × 182 = 43680, sat 255 and bri
    // 18. The row thus expects only the leading hexadecimal digits to count.
    QTest::newRow("hex 12 then letters") << QStringList{"12zz"} << "0" << colorBody(43680, 255, 18) << 0
                                         << QList<int>{1};
    QTest::newRow("hex to a group") << QStringList{"FF8000"} << "Kitchen" << colorBody(5460, 255, 255) << 0
                                    << QList<int>{1, 3};
    // "Twice" is a name two groups share, and lamps 2 and 3 from both of them get written.
    QTest::newRow("hex to two groups of one name")
        << QStringList{"FF0000"} << "Twice" << colorBody(0, 255, 255) << 500 << QList<int>{2, 3};
    // A name no group has falls back to lamp index 0, which is lamp 1.
    QTest::newRow("hex to a name no group has: lamp index 0")
        << QStringList{"00FF00"} << "Cellar" << colorBody(21840, 255, 255) << 0 << QList<int>{1};
    QTest::newRow("warm white hex to the white lamp")
        << QStringList{"FFA957"} << "1" << colorBody(5278, 168, 255) << 381 << QList<int>{2};
    // With three lamps, index 3 matches none, so nothing is written and the expected body is never
    // used.
    QTest::newRow("hex to an index past the lamps")
        << QStringList{"00FF00"} << "3" << QJsonObject() << 0 << QList<int>{};
    // RGB rows leave the hexadecimal text empty, and their four entries pick setcolor2.
    QTest::newRow("rgb red to All") << QStringList{"", "255", "0", "0"} << "All" << colorBody(0, 255, 255) << 500
                                    << all;
    QTest::newRow("rgb half-bright blue")
        << QStringList{"", "0", "0", "128"} << "1" << colorBody(43680, 255, 128) << 153 << QList<int>{2};
    // The expected full green shows that -5 and "abc" read as 0 and 300 reads as 255: RGB 0, 255,
    // 0 gives hue 120 × 182 = 21840.
    QTest::newRow("rgb out of range and text")
        << QStringList{"", "-5", "300", "abc"} << "Kitchen" << colorBody(21840, 255, 255) << 0 << QList<int>{1, 3};
    // Grey has no saturation, so hue and sat are 0 and bri is the shared component, 128.
    QTest::newRow("rgb grey") << QStringList{"", "128", "128", "128"} << "1" << colorBody(0, 0, 128) << 154
                              << QList<int>{2};
}

void TestColorActions::typedColorReachesItsTarget() {
    QFETCH(QStringList, hexThenRGB);
    QFETCH(QString, target);
    QFETCH(QJsonObject, color);
    QFETCH(int, mireds);
    QFETCH(QList<int>, lamps);
    // Exactly four entries select the RGB path; none or one entry use the hexadecimal path.
    const bool rgb = hexThenRGB.size() == 4;
    if (!hexThenRGB.isEmpty())
        type("", hexThenRGB.first());
    if (rgb) {
        type("1", hexThenRGB.at(1));
        type("2", hexThenRGB.at(2));
        type("3", hexThenRGB.at(3));
    }

    QPushButton* apply = applyButton(target, m_menuView.get());
    if (rgb)
        m_fixture->delegate.setcolor2(apply);
    else
        m_fixture->delegate.setcolor(apply);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->lampsWrittenSorted(), lamps);
    // Every state write must equal the expected body for the lamp it went to.
    for (const LampRequest& written : stateWrites(m_fixture->bridge.sim))
        QCOMPARE(written.body, colorWriteTo(written.lamp, color, mireds));
    // The simulated bridge must have refused none of the writes.
    QCOMPARE(m_fixture->bridge.sim.errorsAnswered(), QList<QJsonObject>{});
}

void TestColorActions::readsPerAction_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<BridgeSituation>("bridge");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("lamps");
    const QList<int> all{1, 2, 3};
    const QList<int> none;
    const qint64 group = GroupColorWellTag;
    const qint64 lamp = LampColorWellTag;
    const qint64 allTag = AllColorWellTag;
    // Both Apply actions are held to the same reads and lamps for each target; the tag column
    // matters only to the well rows.
    for (const QString action : {"setcolor", "setcolor2"}) {
        const QByteArray name = action.toLatin1();
        QTest::newRow(name + " All") << action << "All" << lamp << BridgeSituation::Answering << 1 << all;
        QTest::newRow(name + " lamp") << action << "1" << lamp << BridgeSituation::Answering << 1 << QList<int>{2};
        QTest::newRow(name + " group: one read more than members")
            << action << "Kitchen" << lamp << BridgeSituation::Answering << 3 << QList<int>{1, 3};
        QTest::newRow(name + " two groups of one name")
            << action << "Twice" << lamp << BridgeSituation::Answering << 3 << QList<int>{2, 3};
        // With the username refused, one read happens and nothing is written; an unreachable
        // bridge counts no read at all.
        QTest::newRow(name + " group, username refused")
            << action << "Kitchen" << lamp << BridgeSituation::RefusingUsername << 1 << none;
        QTest::newRow(name + " group, bridge unreachable")
            << action << "Kitchen" << lamp << BridgeSituation::Unreachable << 0 << none;
    }
    QTest::newRow("well All") << "colorAction"
                              << "All" << allTag << BridgeSituation::Answering << 1 << all;
    QTest::newRow("well lamp") << "colorAction"
                               << "2" << lamp << BridgeSituation::Answering << 1 << QList<int>{3};
    // The group well reads once per member, one read fewer than the Apply buttons' group path.
    QTest::newRow("group well: one read per member")
        << "colorAction"
        << "Kitchen" << group << BridgeSituation::Answering << 2 << QList<int>{1, 3};
    QTest::newRow("group well, two groups of one name")
        << "colorAction"
        << "Twice" << group << BridgeSituation::Answering << 2 << QList<int>{2, 3};
    QTest::newRow("group well of a name no group has") << "colorAction"
                                                       << "Cellar" << group << BridgeSituation::Answering << 0 << none;
    // With the lamp tag, a group name is not looked up as a group and falls back to lamp index 0.
    QTest::newRow("lamp well with a group's name: lamp index 0")
        << "colorAction"
        << "Kitchen" << lamp << BridgeSituation::Answering << 1 << QList<int>{1};
    QTest::newRow("group well, username refused")
        << "colorAction"
        << "Kitchen" << group << BridgeSituation::RefusingUsername << 2 << none;
    QTest::newRow("well All, username refused") << "colorAction"
                                                << "All" << allTag << BridgeSituation::RefusingUsername << 1 << none;
    QTest::newRow("well All, bridge unreachable") << "colorAction"
                                                  << "All" << allTag << BridgeSituation::Unreachable << 0 << none;
    // For buttonPressed, the tool tip is the colour and the spin box value 0 picks lamp index 0,
    // which is lamp 1.
    QTest::newRow("buttonPressed") << "buttonPressed"
                                   << "FF0000" << lamp << BridgeSituation::Answering << 1 << QList<int>{1};
}

void TestColorActions::readsPerAction() {
    QFETCH(QString, action);
    QFETCH(QString, toolTip);
    QFETCH(qint64, tag);
    QFETCH(BridgeSituation, bridge);
    QFETCH(int, reads);
    QFETCH(QList<int>, lamps);
    m_fixture->setBridgeSituation(bridge);
    auto& delegate = m_fixture->delegate;

    if (action == "colorAction") {
        auto* well = new ColorWell;
        well->setToolTip(toolTip);
        well->setTag(tag);
        // The colour is fixed at red; only the reads and the written lamps are checked here.
        well->setColor(Color::calibratedRGB(1, 0, 0));
        delegate.colorAction(well);
    } else if (action == "buttonPressed") {
        auto* control = new QSpinBox(m_menuView.get());
        control->setToolTip(toolTip);
        control->setValue(0);
        delegate.buttonPressed(control);
    } else {
        QPushButton* apply = applyButton(toolTip, m_menuView.get());
        action == "setcolor" ? delegate.setcolor(apply) : delegate.setcolor2(apply);
    }

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), reads);
    QCOMPARE(m_fixture->lampsWrittenSorted(), lamps);
}

// "Use Color Well" opens the panel for a stand-in well of its button; a later button's well takes
// the panel over, and the colours picked from then on go to its target only.
void TestColorActions::colorWellFollowsThePanelToTheLastTarget() {
    auto& delegate = m_fixture->delegate;
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    auto* groupButton = new QPushButton(QStringLiteral("Use Color Well"), m_menuView.get());
    groupButton->setGeometry(5, 6, 70, 25);
    groupButton->setToolTip("Kitchen");
    setControlTag(groupButton, GroupColorWellTag);

    delegate.buttonClicked(groupButton);

    ColorWell* groupWell = panel.well();
    QVERIFY(groupWell);
    QVERIFY(panel.isVisible());
    QCOMPARE(groupWell->toolTip(), QStringLiteral("Kitchen"));
    QCOMPARE(groupWell->tag(), GroupColorWellTag);
    QCOMPARE(groupWell->geometry(), QRect(5, 6, 70, 25));
    QCOMPARE(toQColor(groupWell->color()), QColor(Qt::blue));
    QVERIFY(!groupWell->isVisible());
    QVERIFY2(m_fixture->bridge.sim.requests().isEmpty(), "opening the panel reads nothing");

    // The group's members get the picked colour's own brightness.
    panel.dialog()->setCurrentColor(QColor(0x33, 0x66, 0x99));
    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), 2);
    QCOMPARE(m_fixture->lampsWrittenSorted(), (QList<int>{1, 3}));
    for (const LampRequest& written : stateWrites(m_fixture->bridge.sim))
        QCOMPARE(written.body, colorWriteTo(written.lamp, colorBody(38220, 170, 153), 0));

    // Clearing the recorded requests makes the counts below cover only the second well.
    m_fixture->bridge.sim.clearRequests();
    auto* lampButton = new QPushButton(QStringLiteral("Use Color Well"), m_menuView.get());
    lampButton->setToolTip("1");
    setControlTag(lampButton, LampColorWellTag);
    delegate.buttonClicked(lampButton);
    QVERIFY(panel.well() != groupWell);
    panel.dialog()->setCurrentColor(QColor(Qt::red));

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->reads(), 1);
    QCOMPARE(m_fixture->lampsWritten(), QList<int>{2});
    // Red reaches only lamp 2, the white lamp, which also gets 500 mireds.
    QCOMPARE(m_fixture->stateWriteBodies(), QList<QJsonObject>{colorWriteTo(2, colorBody(0, 255, 255), 500)});
}

void TestColorActions::panelDragSendsFewColorsAndEndsOnTheLast_data() {
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QList<int>>("lamps");
    QTest::newRow("lamp") << "1" << qint64(LampColorWellTag) << QList<int>{2};
    QTest::newRow("All") << "All" << qint64(AllColorWellTag) << QList<int>{1, 2, 3};
    QTest::newRow("group") << "Kitchen" << GroupColorWellTag << QList<int>{1, 3};
}

// A bridge that takes 100 ms for every answer, and a half-second drag in the panel over 31 blues
// of rising brightness: while one colour is on its way only the newest waits, and the last one
// reaches every lamp (colour, white and dimmable lamps all take the brightness).
void TestColorActions::panelDragSendsFewColorsAndEndsOnTheLast() {
    QFETCH(QString, toolTip);
    QFETCH(qint64, tag);
    QFETCH(QList<int>, lamps);
    // Answers taking 100 ms each make colours pile up during the drag.
    m_fixture->bridge.sim.setReplyDelay(100);
    auto* button = new QPushButton(QStringLiteral("Use Color Well"), m_menuView.get());
    button->setToolTip(toolTip);
    setControlTag(button, tag);
    m_fixture->delegate.buttonClicked(button);
    QColorDialog* dialog = ColorPanel::sharedColorPanel().dialog();
    // 31 colours 15 ms apart, about 465 ms in all, raise the blue from 100 to 130.
    for (int brightness = 100; brightness <= 130; ++brightness) {
        dialog->setCurrentColor(QColor(0, 0, brightness));
        QTest::qWait(15);
    }

    // The bounds 100 and 130 are the drag's first and last blue brightness, and 130 is the value
    // expected to reach every listed lamp.
    verifyDragEndedOnTheLast(m_fixture->bridge.sim, lamps, 100, 130);
}

void TestColorActions::buttonPressedAppliesItsToolTipToItsLamp() {
    auto* control = new QSpinBox(m_menuView.get());
    // The tool tip holds the colour, and the value 2 picks lamp index 2, which is lamp 3.
    control->setToolTip("#336699");
    control->setValue(2);

    m_fixture->delegate.buttonPressed(control);

    QVERIFY(BridgeFixture::waitUntilIdle());
    QCOMPARE(m_fixture->lampsWritten(), QList<int>{3});
    // Lamp 3 is not the white lamp, so mireds stay 0.
    QCOMPARE(m_fixture->stateWriteBodies(), QList<QJsonObject>{colorWriteTo(3, colorBody(38220, 170, 153), 0)});
}

QTEST_MAIN(TestColorActions)
#include "tst_color_actions.moc"
