/*
 * Checks Application::shared(). The main interface gives a hidden top-level window. Becoming
 * active reaches both the delegate and the didBecomeActive signal once, and joining all spaces is
 * refused without a window or off xcb. One application serves every test, so later tests use the
 * window mainInterfaceGivesWindow loaded.
 */
#include "platform/Application.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

class CountingDelegate : public ApplicationDelegate {
public:
    void applicationDidFinishLaunching() override {}
    // Counted so a second activation can be seen not to be reported.
    void applicationDidBecomeActive() override { ++becameActive; }
    int becameActive = 0;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void mainInterfaceGivesWindow();
    void becomingActiveIsReportedOnce();
    void joiningAllSpacesNeedsX11();
};

void TestApplication::mainInterfaceGivesWindow() {
    Application& application = Application::shared();
    QCOMPARE(application.window(), nullptr);
    QVERIFY(application.loadMainInterface());
    QVERIFY(application.window());
    QVERIFY(application.window()->isWindow());
    QVERIFY(!application.window()->isVisible());
}

void TestApplication::becomingActiveIsReportedOnce() {
    Application& application = Application::shared();
    auto owned = std::make_unique<CountingDelegate>();
    CountingDelegate* delegate = owned.get();
    application.setDelegate(std::move(owned));
    QSignalSpy didBecomeActive(&application, &Application::didBecomeActive);

    Application::orderFront(application.window());
    QTRY_VERIFY(application.isActive());
    QCOMPARE(delegate->becameActive, 1);
    QCOMPARE(didBecomeActive.count(), 1);

    // Activating while already active, either way, must not report becoming active again.
    application.activateIgnoringOtherApps(true);
    application.activateIgnoringOtherApps(false);
    // Whatever the window system answers to the raise arrives before the count is read.
    QGuiApplication::sync();
    QCOMPARE(delegate->becameActive, 1);
}

void TestApplication::joiningAllSpacesNeedsX11() {
    // Refused with no window anywhere; off xcb refused even for the real window.
    QVERIFY(!Application::setJoinsAllSpaces(nullptr));
    if (QGuiApplication::platformName() != "xcb")
        QVERIFY(!Application::setJoinsAllSpaces(Application::shared().window()));
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
