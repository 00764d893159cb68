#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The tray item and the window hints on an X server with a tray host
// (scripts/xvfb-run-tray); on any other platform there is nothing to check.
class TestTrayDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void clickOnIconOpensMenuUnderIt();
    void menuStaysOpenWhenItsOpeningActivatesApplication();
    void windowJoinsAllDesktops_data();
    void windowJoinsAllDesktops();

private:
    // The program's output, or nothing when it failed.
    static std::optional<QString> run(const QString& program, const QStringList& arguments);
};

void TestTrayDesktop::initTestCase() {
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs X11 with a tray; the _x11 run of this test has one");
    for (const char* tool : {"xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
}

std::optional<QString> TestTrayDesktop::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestTrayDesktop::clickOnIconOpensMenuUnderIt() {
    StatusItem item;
    item.setImage("lamps_symbol");
    item.setAlternateImage("lamps_symbol-white");
    item.setHighlightMode(true);
    auto menu = Menu::create("Lumetta");
    menu->addItem("Preferences...", [](MenuItem*) {});
    menu->addItem("Quit", [](MenuItem*) {});
    item.setMenu(menu);
    // The icon reports the origin until the tray has taken it in, at the top right.
    QTRY_VERIFY_WITH_TIMEOUT(item.trayIcon()->geometry().x() > 0, 10000);
    const QRect icon = item.trayIcon()->geometry();

    const QPoint click = icon.center();

    QVERIFY(run("xdotool", {"mousemove", QString::number(click.x()), QString::number(click.y()), "click", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isOpen(), 10000);
    QVERIFY(item.isHighlighted());
    // The tray is at the top, so the menu opens below the icon.
    const QRect shown = menu->qMenu()->geometry();
    QVERIFY2(shown.top() >= icon.bottom(),
             qPrintable(QStringLiteral("menu top %1, icon bottom %2").arg(shown.top()).arg(icon.bottom())));
    QVERIFY(qAbs(shown.right() - icon.right()) < shown.width() + icon.width());
    menu->close();
    QVERIFY(!item.isHighlighted());
}

namespace {

class ActivatingDelegate : public MenuDelegate {
public:
    void menuWillOpen(Menu*) override { Application::shared().activateIgnoringOtherApps(true); }
    void menuDidClose(Menu*) override {
        closed = true;
        Application::shared().activateIgnoringOtherApps(false);
    }
    bool closed = false;
};

} // namespace

// The application's menu delegate activates the application as the menu opens,
// which raises a shown window while the pop-up takes the pointer.
void TestTrayDesktop::menuStaysOpenWhenItsOpeningActivatesApplication() {
    QWidget window;
    window.resize(300, 200);
    Application::orderFront(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(Application::shared().isActive(), 5000);

    ActivatingDelegate delegate;
    auto menu = Menu::create("Lumetta");
    menu->setDelegate(&delegate);
    menu->addItem("Quit", [](MenuItem*) {});
    menu->popUp(QPoint(600, 300));
    // The window manager answers the raise in its own time.
    QVERIFY(!QTest::qWaitFor([&] { return delegate.closed; }, 500));
    QVERIFY(menu->isOpen());
    menu->close();
    QVERIFY(!menu->isOpen());
}

void TestTrayDesktop::windowJoinsAllDesktops_data() {
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("before it is shown") << false;
    QTest::newRow("while it is shown") << true;
}

void TestTrayDesktop::windowJoinsAllDesktops() {
    QFETCH(bool, shownFirst);
    QWidget window;
    window.resize(200, 100);
    if (shownFirst) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QVERIFY(Application::setJoinsAllSpaces(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto property = run("xprop", {"-id", QString::number(window.winId()), "_NET_WM_DESKTOP"});
    QVERIFY(property);
    QCOMPARE(property->trimmed(), "_NET_WM_DESKTOP(CARDINAL) = 4294967295");
}

QTEST_MAIN(TestTrayDesktop)
#include "tst_traydesktop.moc"
