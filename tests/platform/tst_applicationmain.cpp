#include "platform/Application.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// The main routine as the program runs it: it makes the application, loads the
// main interface file, makes the delegate and tells it from the event loop that
// launching finished; terminate() ends it with 0 and the delegate goes before the
// QApplication does. Exits non-zero, naming the check, when one fails.
namespace {

QStringList failures;

void check(bool condition, const char* what) {
    if (!condition)
        failures << what;
}

class LaunchingDelegate : public ApplicationDelegate {
public:
    ~LaunchingDelegate() override { check(qApp != nullptr, "delegate outlives the QApplication"); }
    void applicationDidFinishLaunching() override {
        Application& application = Application::shared();
        check(application.delegate() == this, "delegate is not the application's delegate");
        check(application.window() && application.window()->isWindow(), "main interface window missing");
        check(!QApplication::quitOnLastWindowClosed(), "closing the last window would quit");
        check(QCoreApplication::applicationName() == "Lumetta", "application name");
        launched = true;
        QTimer::singleShot(0, [] { Application::shared().terminate(); });
    }
    static inline bool launched = false;
};

} // namespace

int main(int argc, char** argv) {
    const int exitCode = Application::main(argc, argv, [] { return std::make_unique<LaunchingDelegate>(); });
    check(exitCode == 0, "exit code of the event loop");
    check(LaunchingDelegate::launched, "applicationDidFinishLaunching never came");
    for (const QString& failure : failures)
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}
