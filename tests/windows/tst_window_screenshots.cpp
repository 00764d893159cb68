// The four windows as a user sees them: a title, laid out by Qt layouts that grow with the font,
// and a screenshot of each in the build folder (screenshots/<platform>/), taken once the window
// shows what the simulated bridge gave it.
#include "model/RZLumettaGroup.h"
#include "support/StoredBridgeFixture.h"
#include "windows/GroupRenameViewController.h"
#include "windows/RZWindowController.h"
#include "windows/RenameViewController.h"
#include "windows/TimerWindowController.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QtTest>

namespace {

const QString lampLabelText = QStringLiteral(" Lamp 2\n\t");

std::shared_ptr<WindowController> makeWindow(const QString& kind, const std::shared_ptr<RZLumettaGroup>& group) {
    if (kind == QLatin1String("RZWindowController"))
        return RZWindowController::initWithWindowNibName(kind);
    if (kind == QLatin1String("TimerWindowController")) {
        auto alarm = TimerWindowController::initWithWindowNibName(kind);
        alarm->setName(QStringLiteral("All"));
        return alarm;
    }
    if (kind == QLatin1String("RenameViewController")) {
        auto rename = RenameViewController::initWithWindowNibName(kind);
        rename->setName(lampLabelText);
        return rename;
    }
    auto groupRename = GroupRenameViewController::initWithWindowNibName(kind);
    groupRename->setName(group->name());
    groupRename->setMyGroup(group);
    return groupRename;
}

// What the user would have done before looking: a lamp chosen, fields filled in.
void fillIn(WindowController& controller) {
    if (auto* lampWindow = qobject_cast<RZWindowController*>(&controller)) {
        QTRY_COMPARE(lampWindow->popup()->count(), 3);
        lampWindow->popup()->setCurrentIndex(1);
        emit lampWindow->popup()->activated(1);
        QTRY_VERIFY(lampWindow->label()->text().startsWith(QLatin1String("Light Name:")));
    } else if (auto* alarm = qobject_cast<TimerWindowController*>(&controller)) {
        alarm->alarmname()->setText(QStringLiteral("Wake up"));
        alarm->description()->setText(QStringLiteral("Weekdays at half past six"));
    } else if (auto* rename = qobject_cast<RenameViewController*>(&controller)) {
        rename->newname()->setText(QStringLiteral("Reading Lamp"));
    } else if (auto* groupRename = qobject_cast<GroupRenameViewController*>(&controller)) {
        groupRename->newname()->setText(QStringLiteral("Upstairs"));
    }
    BridgeFixture::waitUntilIdle();
}

} // namespace

class TestWindowScreenshots : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void window_data();
    void window();

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
};

void TestWindowScreenshots::cleanup() {
    BridgeFixture::waitUntilIdle();
    QCoreApplication::sendPostedEvents();
    m_fixture.reset();
}

void TestWindowScreenshots::window_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"RZWindowController", "TimerWindowController", "RenameViewController", "GroupRenameViewController"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestWindowScreenshots::window() {
    QFETCH(QString, kind);
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    const auto group = m_fixture->addGroup(QStringLiteral("Living Room"), {"0", "2"});

    const auto controller = makeWindow(kind, group);
    controller->showWindow();
    QWidget* window = controller->window();
    QVERIFY(window);
    fillIn(*controller);
    QVERIFY(!window->windowTitle().trimmed().isEmpty());
    QVERIFY(window->layout());
    // The layout grows the window to its filled-in contents a few events later (on X11 through the server).
    QTRY_VERIFY(window->width() >= window->minimumSizeHint().width());
    QTRY_VERIFY(window->height() >= window->minimumSizeHint().height());

    const QString folder = QStringLiteral(LUMETTA_BINARY_DIR "/screenshots/%1").arg(QGuiApplication::platformName());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(window->grab().save(folder + u'/' + kind + QStringLiteral(".png")));

    // A larger font makes a larger window: nothing in it has a fixed size. Both windows are fresh,
    // so that neither holds texts the bridge gave the other.
    const QSize atDefaultFont = makeWindow(kind, group)->window()->minimumSizeHint();
    const QFont defaultFont = QApplication::font();
    QFont larger = defaultFont;
    larger.setPointSizeF(defaultFont.pointSizeF() * 2);
    QApplication::setFont(larger);
    const QSize atLargerFont = makeWindow(kind, group)->window()->minimumSizeHint();
    QApplication::setFont(defaultFont);
    QVERIFY2(
        atLargerFont.width() > atDefaultFont.width() && atLargerFont.height() > atDefaultFont.height(),
        qPrintable(QStringLiteral("%1x%2 at the larger font").arg(atLargerFont.width()).arg(atLargerFont.height())));
    controller->close();
    BridgeFixture::waitUntilIdle();
}

QTEST_MAIN(TestWindowScreenshots)
#include "tst_window_screenshots.moc"
