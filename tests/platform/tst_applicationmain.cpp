#include "platform/Application.h"
#include "platform/WindowController.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

// The main routine as the program runs it: it makes the application, loads the
// main interface file, makes the delegate and tells it from the event loop that
// launching finished; terminate() ends it with 0 and the delegate goes before the
// QApplication does. Exits non-zero, naming the check, when one fails.
// With "--window NAME" it shows the window of interface file NAME first, so that it
// quits with that window open (tst_windowcontroller runs it so, with a deadline).
namespace {

QStringList failures;

void check(bool condition, const char* what) {
    if (!condition)
        failures << what;
}

// A window that only shows; it checks that it goes while the QApplication is there.
class OpenWindow : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<OpenWindow> make(const QString& file) {
        return std::shared_ptr<OpenWindow>(new OpenWindow(file));
    }
    ~OpenWindow() override { check(qApp != nullptr, "window outlives the QApplication"); }

private:
    explicit OpenWindow(const QString& file) : WindowController(file) {}
    void bindOutlets(InterfaceLoader&) override {}
};

class LaunchingDelegate : public ApplicationDelegate {
public:
    explicit LaunchingDelegate(QString windowFile) : m_windowFile(std::move(windowFile)) {}
    ~LaunchingDelegate() override { check(qApp != nullptr, "delegate outlives the QApplication"); }
    void applicationDidFinishLaunching() override {
        Application& application = Application::shared();
        check(application.delegate() == this, "delegate is not the application's delegate");
        check(application.window() && application.window()->isWindow(), "main interface window missing");
        check(!QApplication::quitOnLastWindowClosed(), "closing the last window would quit");
        check(QCoreApplication::applicationName() == "Lumetta", "application name");
        if (!m_windowFile.isEmpty()) {
            // Only the window keeps its controller now, as when the delegate has opened it.
            const auto window = OpenWindow::make(m_windowFile);
            window->showWindow();
            check(window->isWindowLoaded() && window->window()->isVisible(), "window did not open");
        }
        launched = true;
        QTimer::singleShot(0, [] { Application::shared().terminate(); });
    }
    static inline bool launched = false;

private:
    QString m_windowFile;
};

} // namespace

int main(int argc, char** argv) {
    QString windowFile;
    if (argc == 3 && std::strcmp(argv[1], "--window") == 0) {
        windowFile = QString::fromLocal8Bit(argv[2]);
        argc = 1;
    }
    // No session bus and a runtime folder of its own, so that no other run's copy, nor a user's,
    // keeps this one out.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime.filePath("no-bus")));
    const int exitCode =
        Application::main(argc, argv, [&windowFile] { return std::make_unique<LaunchingDelegate>(windowFile); });
    check(exitCode == 0, "exit code of the event loop");
    check(LaunchingDelegate::launched, "applicationDidFinishLaunching never came");
    for (const QString& failure : failures)
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}

#include "tst_applicationmain.moc"
