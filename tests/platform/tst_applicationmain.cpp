#include "platform/Application.h"
#include "platform/PrivateFile.h"
#include "platform/WindowController.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

// The main routine as the program runs it: it makes the application, loads the
// main interface file, makes the delegate and tells it from the event loop that
// launching finished; terminate() ends it with 0 and the delegate goes before the
// QApplication does. Exits non-zero, naming the check, when one fails.
// With "--window NAME" it shows the window of interface file NAME first, so that it
// quits with that window open (tst_windowcontroller runs it so, with a deadline);
// "--holding NAME2" gives that window's controller a second open window's controller,
// which it lets go of from the event loop when it goes itself.
// Alone it runs in folders of its own, with no bus. As "--copy" it is a copy of the
// program in the folders and on the bus its environment names (tst_singleinstance runs
// it so): launching says "launched" on standard output and writes its process id into
// the data folder's "launched-by", as a launch writes the settings, and it exits with the
// main routine's status; with "--keep-running" it stays until it is stopped, and says
// "became active" each time it is asked to show itself.
namespace {

QStringList failures;

void check(bool condition, const char* what) {
    if (!condition)
        failures << what;
}

struct Options {
    QString windowFile;
    QString heldWindowFile;
    bool asACopy = false;
    bool keepRunning = false;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argument, "--window") == 0 && hasValue)
            options.windowFile = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argument, "--holding") == 0 && hasValue)
            options.heldWindowFile = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argument, "--copy") == 0)
            options.asACopy = true;
        else if (std::strcmp(argument, "--keep-running") == 0)
            options.keepRunning = true;
    }
    return options;
}

// A window that only shows; it checks that it goes while the QApplication is there.
class OpenWindow : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<OpenWindow> make(const QString& file) {
        return std::shared_ptr<OpenWindow>(new OpenWindow(file));
    }
    ~OpenWindow() override {
        check(qApp != nullptr, "window outlives the QApplication");
        // As a controller that lets go of another one from the event loop, since that one may be
        // inside an event of its own window.
        if (m_held && qApp)
            QMetaObject::invokeMethod(
                qApp, [held = std::move(m_held)] {}, Qt::QueuedConnection);
    }
    void hold(std::shared_ptr<WindowController> other) { m_held = std::move(other); }

private:
    explicit OpenWindow(const QString& file) : WindowController(file) {}
    void bindOutlets(InterfaceLoader&) override {}

    std::shared_ptr<WindowController> m_held;
};

std::shared_ptr<OpenWindow> openWindow(const QString& file) {
    const auto window = OpenWindow::make(file);
    window->showWindow();
    check(window->isWindowLoaded() && window->window()->isVisible(), "window did not open");
    return window;
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class LaunchingDelegate : public ApplicationDelegate {
public:
    explicit LaunchingDelegate(Options options) : m_options(std::move(options)) {}
    ~LaunchingDelegate() override { check(qApp != nullptr, "delegate outlives the QApplication"); }
    void applicationDidFinishLaunching() override {
        Application& application = Application::shared();
        check(application.delegate() == this, "delegate is not the application's delegate");
        check(application.window() && application.window()->isWindow(), "main interface window missing");
        check(!QApplication::quitOnLastWindowClosed(), "closing the last window would quit");
        check(QCoreApplication::applicationName() == "Lumetta", "application name");
        if (!m_options.windowFile.isEmpty()) {
            // Only the window keeps its controller now, as when the delegate has opened it.
            const auto window = openWindow(m_options.windowFile);
            if (!m_options.heldWindowFile.isEmpty())
                window->hold(openWindow(m_options.heldWindowFile));
        }
        const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumetta");
        PrivateFile::writeAtomically(dataFolder + QStringLiteral("/launched-by"), QByteArray::number(::getpid()));
        launched = true;
        say("launched");
        if (!m_options.keepRunning)
            QTimer::singleShot(0, [] { Application::shared().terminate(); });
    }
    void applicationDidBecomeActive() override { say("became active"); }
    static inline bool launched = false;

private:
    Options m_options;
};

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // No session bus, and data and runtime folders of its own: the lock in the data folder keeps
    // it apart from any other run's copy and a user's.
    std::optional<QTemporaryDir> ownFolders;
    if (!options.asACopy) {
        ownFolders.emplace();
        qputenv("XDG_DATA_HOME", QFile::encodeName(ownFolders->path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ownFolders->path()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(ownFolders->filePath("no-bus")));
    }
    // Qt sees no arguments of this program's own.
    const int exitCode =
        Application::main(1, argv, [&options] { return std::make_unique<LaunchingDelegate>(options); });
    if (!options.asACopy) {
        check(exitCode == 0, "exit code of the event loop");
        check(LaunchingDelegate::launched, "applicationDidFinishLaunching never came");
    }
    for (const QString& failure : failures)
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    if (options.asACopy)
        return exitCode;
    return failures.isEmpty() ? 0 : 1;
}

#include "tst_applicationmain.moc"
