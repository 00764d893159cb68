// Window controllers: the window loads once, on first use; a file or outlet that is missing gives
// no window and no crash; a shown window keeps its controller until it closes; the program quits
// with a window of each kind open, and with one whose controller lets go of another as it goes.
#include "platform/InterfaceLoader.h"
#include "platform/WindowController.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {

class ProbeController : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<ProbeController> make(const QString& file, const QString& outlet) {
        return std::shared_ptr<ProbeController>(new ProbeController(file, outlet));
    }
    int awakenings = 0;
    int closings = 0;
    QLineEdit* field = nullptr;

private:
    ProbeController(const QString& file, QString outlet) : WindowController(file), m_outlet(std::move(outlet)) {}
    void bindOutlets(InterfaceLoader& loader) override { field = loader.outlet<QLineEdit>(m_outlet); }
    void awakeFromNib() override { ++awakenings; }
    void windowWillClose() override { ++closings; }

    QString m_outlet;
};

} // namespace

class TestWindowController : public QObject {
    Q_OBJECT
private slots:
    void loadsOnceOnFirstUse();
    void unusableFileGivesNoWindow_data();
    void unusableFileGivesNoWindow();
    void shownWindowKeepsItsController();
    void quitWithWindowOpenEnds_data();
    void quitWithWindowOpenEnds();
};

void TestWindowController::loadsOnceOnFirstUse() {
    const auto controller = ProbeController::make(QStringLiteral("RenameViewController"), QStringLiteral("newname"));
    QVERIFY(!controller->isWindowLoaded());
    QWidget* window = controller->window();
    QVERIFY(window);
    QVERIFY(controller->field);
    QCOMPARE(controller->window(), window);
    QCOMPARE(controller->awakenings, 1);
}

void TestWindowController::unusableFileGivesNoWindow_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outlet");
    QTest::newRow("no such file") << "NoSuchWindow"
                                  << "newname";
    QTest::newRow("outlet missing") << "RenameViewController"
                                    << "oldname";
}

void TestWindowController::unusableFileGivesNoWindow() {
    QFETCH(QString, file);
    QFETCH(QString, outlet);
    const auto controller = ProbeController::make(file, outlet);
    QVERIFY(!controller->window());
    // Asked again, it neither loads again nor shows anything.
    controller->showWindow();
    QVERIFY(!controller->window());
    QVERIFY(!controller->isWindowLoaded());
    QCOMPARE(controller->awakenings, 0);
}

void TestWindowController::shownWindowKeepsItsController() {
    auto controller = ProbeController::make(QStringLiteral("RenameViewController"), QStringLiteral("newname"));
    controller->showWindow();
    QVERIFY(controller->window()->isVisible());
    const std::weak_ptr<ProbeController> watched = controller;
    controller.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!watched.expired());

    watched.lock()->close();
    QCOMPARE(watched.lock()->closings, 1);
    QTRY_VERIFY(watched.expired());
}

void TestWindowController::quitWithWindowOpenEnds_data() {
    QTest::addColumn<QString>("file");
    // A second open window whose controller the first one's holds and lets go of, from the event
    // loop, when it goes: its release is posted while the teardown removes the posted ones.
    QTest::addColumn<QString>("held");
    QTest::newRow("single lamp") << "RZWindowController" << QString();
    QTest::newRow("alarm") << "TimerWindowController" << QString();
    QTest::newRow("rename lamp") << "RenameViewController" << QString();
    QTest::newRow("rename group") << "GroupRenameViewController" << QString();
    QTest::newRow("controller posting from its destructor") << "RenameViewController"
                                                            << "GroupRenameViewController";
}

// The main routine in a process of its own, quitting with the window open: a hang fails at the
// deadline instead of holding up the run.
void TestWindowController::quitWithWindowOpenEnds() {
    QFETCH(QString, file);
    QFETCH(QString, held);
    QStringList arguments{"--window", file};
    if (!held.isEmpty())
        arguments << "--holding" << held;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(LUMETTA_BINARY_DIR "/tests/tst_applicationmain"), arguments);
    QVERIFY(program.waitForStarted());
    const bool ended = program.waitForFinished(10000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "still running 10 s after it quit");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(TestWindowController)
#include "tst_windowcontroller.moc"
